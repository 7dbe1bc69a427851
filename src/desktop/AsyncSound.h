#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/Platform.h"

namespace vq::desktop {

class PendingPlayer;

// Starts the sound system on a second thread, so that the title screen does not wait for the
// audio libraries and the sound device: the players the screens create meanwhile write down
// what they are told and hand it on, in order, once sound is ready.
class AsyncSound : public QObject, public SoundSystem {
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<SoundSystem>()>;

    // When the second thread starts: at once, or once the program has painted its first
    // window (or kLatestStartMs after it asked, whichever comes first). The audio libraries
    // are many, and loading them while the first window is made and painted competes with it
    // on a machine of few cores; the title's music waits a moment longer instead.
    enum class StartAt { Now, FirstFrame };
    static constexpr int kLatestStartMs = 250;

    // `factory` runs on the second thread and gives the real sound system.
    explicit AsyncSound(Factory factory, StartAt at = StartAt::Now);
    ~AsyncSound() override;
    AsyncSound(const AsyncSound&) = delete;
    AsyncSound& operator=(const AsyncSound&) = delete;

    std::unique_ptr<SoundPlayer> createPlayer(const std::string& name) override;
    bool ready() const { return real_ != nullptr; }
    // Whether the second thread has been started.
    bool started() const { return !factory_; }

    // The sound system in a module beside the program (the audio libraries load with it), or
    // silence, said once on stderr, if it cannot be loaded. Its media paths are in
    // `appFolder`; `preloadPath` is one of them.
    static Factory fromModule(const std::string& modulePath, const std::string& appFolder,
                              const std::string& preloadPath);

protected:
    // Watches for the first paint, while waiting for it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PendingPlayer;
    void start();
    void adopt();
    void forget(PendingPlayer* player);

    Factory factory_;  // until the second thread starts
    std::thread starter_;
    std::unique_ptr<SoundSystem> started_;  // written by the starter thread, read after join
    std::unique_ptr<SoundSystem> real_;
    std::vector<PendingPlayer*> pending_;
};

}  // namespace vq::desktop
