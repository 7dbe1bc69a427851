/*
 * Starts the sound system off the UI thread and lets screens create players before it exists.
 * createPlayer hands out a PendingPlayer while no system is ready; start moves the factory onto a
 * starter thread, whose result adopt takes on the UI thread through a queued call. adopt then
 * gives each pending player a real one, to which it replays its recorded writes in order. The
 * constructor picks when start runs: at once, or after the first paint, with a timer as a
 * backstop. SilentPlayer and Silence take the place of sound whenever the module gives no system.
 */
#include "desktop/AsyncSound.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <string>
#include <utility>

#include "media/MediaMessages.h"

namespace vq::desktop {

namespace {

// Accepts every write and does nothing with it; pending players are attached to one when no real
// system will come.
class SilentPlayer : public SoundPlayer {
public:
    void setFileName(const std::string& /*path*/) override {}
    void setCommand(const std::string& /*command*/) override {}
    void setNotify(std::function<void(std::int16_t)> /*handler*/) override {}
    void setBalance(float /*balance*/) override {}
    void setVolume(float /*volume*/) override {}
};

// What adopt and fromModule fall back to: every player it creates is silent.
class Silence : public SoundSystem {
public:
    std::unique_ptr<SoundPlayer> createPlayer(const std::string& /*name*/) override {
        return std::make_unique<SilentPlayer>();
    }
};

}  // namespace

// A player created before sound was ready: it keeps the writes it is given, in order, and
// hands them to the real player when there is one.
class PendingPlayer : public SoundPlayer {
public:
    PendingPlayer(AsyncSound& owner, std::string name) : owner_(&owner), name_(std::move(name)) {}
    // Only an unattached player is still listed in the owner's pending_; attach clears owner_, so
    // a player that outlives its AsyncSound never reaches back into it.
    ~PendingPlayer() override {
        if (owner_ != nullptr) {
            owner_->forget(this);
        }
    }

    void setFileName(const std::string& path) override {
        if (real_) {
            real_->setFileName(path);
        } else {
            writes_.push_back(Write{Write::FileName, path, 0.0F});
        }
    }
    void setCommand(const std::string& command) override {
        if (real_) {
            real_->setCommand(command);
        } else {
            writes_.push_back(Write{Write::Command, command, 0.0F});
        }
    }
    // The handler is kept rather than queued: only the latest one counts, and attach hands it to
    // the real player before replaying the writes.
    void setNotify(std::function<void(std::int16_t)> handler) override {
        notify_ = std::move(handler);
        if (real_) {
            real_->setNotify(notify_);
        }
    }

    void setBalance(float balance) override {
        if (real_) {
            real_->setBalance(balance);
        } else {
            writes_.push_back(Write{Write::Balance, {}, balance});
        }
    }
    // A volume told meanwhile takes its place among the commands: a gunshot queued before it
    // keeps the volume it was told, one queued after it takes the new one.
    void setVolume(float volume) override {
        if (real_) {
            real_->setVolume(volume);
        } else {
            writes_.push_back(Write{Write::Volume, {}, volume});
        }
    }

    // Runs on the UI thread, from adopt or the owner's destructor. Writes reach the real player in
    // the order they were made: FileName, Volume 0.5, Command replays as exactly those three
    // calls.
    void attach(std::unique_ptr<SoundPlayer> real) {
        owner_ = nullptr;
        real_ = std::move(real);
        if (notify_) {
            real_->setNotify(notify_);
        }
        // std::exchange leaves writes_ empty, so nothing is replayed twice.
        for (const Write& w : std::exchange(writes_, {})) {
            switch (w.what) {
                case Write::FileName:
                    real_->setFileName(w.text);
                    break;
                case Write::Command:
                    real_->setCommand(w.text);
                    break;
                case Write::Balance:
                    real_->setBalance(w.number);
                    break;
                case Write::Volume:
                    real_->setVolume(w.number);
                    break;
            }
        }
    }
    const std::string& name() const { return name_; }

private:
    AsyncSound* owner_;
    std::string name_;
    std::unique_ptr<SoundPlayer> real_;
    struct Write {
        enum What { FileName, Command, Balance, Volume } what;
        std::string text;
        float number;
    };
    std::vector<Write> writes_;
    std::function<void(std::int16_t)> notify_;
};

AsyncSound::AsyncSound(Factory factory, StartAt at) : factory_(std::move(factory)) {
    // Without an application object there is no event loop to wait on, so the thread starts at
    // once.
    if (at == StartAt::Now || QCoreApplication::instance() == nullptr) {
        start();
        return;
    }
    QCoreApplication::instance()->installEventFilter(this);
    // Whichever of the first paint and this timer comes first starts the thread; start ignores the
    // later one because factory_ is empty by then.
    QTimer::singleShot(kLatestStartMs, this, &AsyncSound::start);
}

bool AsyncSound::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        // Started once this paint is done and on its way to the screen.
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, &AsyncSound::start);
    }
    // The event is only watched, never consumed.
    return QObject::eventFilter(watched, event);
}

void AsyncSound::start() {
    if (!factory_) {
        return;
    }
    if (QCoreApplication::instance() != nullptr) {
        // Needed when the timer, not a paint, got here first.
        QCoreApplication::instance()->removeEventFilter(this);
    }
    // Moving the factory out makes started() true and makes any later start call return early.
    starter_ = std::thread([this, factory = std::exchange(factory_, nullptr)] {
        started_ = factory();
        // Hand over on the UI thread; dropped if this object is gone by then.
        QMetaObject::invokeMethod(this, &AsyncSound::adopt, Qt::QueuedConnection);
    });
}

AsyncSound::~AsyncSound() {
    if (starter_.joinable()) {
        starter_.join();
    }
    // Players still pending get silence, so their writes end somewhere and their destructors no
    // longer touch this object.
    for (PendingPlayer* p : pending_) {
        p->attach(std::make_unique<SilentPlayer>());
    }
}

void AsyncSound::adopt() {
    // Guards against a second queued call; starter_ must still be joinable for started_ to be
    // unread.
    if (real_ || !starter_.joinable()) {
        return;
    }
    starter_.join();
    // A factory that gives a null system is played as silence.
    real_ = started_ ? std::move(started_) : std::make_unique<Silence>();
    // pending_ is emptied before attaching, and attach clears each player's owner_, so no forget
    // runs on this list while it is walked.
    for (PendingPlayer* p : std::exchange(pending_, {})) {
        p->attach(real_->createPlayer(p->name()));
    }
}

void AsyncSound::forget(PendingPlayer* player) {
    std::erase(pending_, player);
}

std::unique_ptr<SoundPlayer> AsyncSound::createPlayer(const std::string& name) {
    if (real_) {
        return real_->createPlayer(name);
    }
    auto player = std::make_unique<PendingPlayer>(*this, name);
    pending_.push_back(player.get());
    return player;
}

AsyncSound::Factory AsyncSound::fromModule(const std::string& modulePath,
                                           const std::string& appFolder,
                                           const std::string& preloadPath) {
    return [modulePath, appFolder, preloadPath]() -> std::unique_ptr<SoundSystem> {
        // The module stays loaded for the rest of the run.
        void* module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
        using Open = SoundSystem* (*)(const char*, const char*);
        // The lookup is skipped when dlopen failed.
        auto open = module != nullptr
                        ? reinterpret_cast<Open>(dlsym(module, "vq_open_sound"))  // NOLINT
                        : nullptr;
        if (open == nullptr) {
            // dlerror describes the latest loader failure; when it gives nothing, the message says
            // there is no entry point.
            const char* why = dlerror();
            std::fprintf(
                stderr, "%s\n",
                media::logLine("cannot load the sound module " + modulePath + " (" +
                               (why != nullptr ? why : "no entry point") + "); playing silently")
                    .c_str());
            return std::make_unique<Silence>();
        }
        // A null system returned here becomes silence in adopt.
        return std::unique_ptr<SoundSystem>(open(appFolder.c_str(), preloadPath.c_str()));
    };
}

}  // namespace vq::desktop
