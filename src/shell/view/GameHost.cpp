#include "shell/view/GameHost.h"

#include <algorithm>

#include "shell/view/ScreenWindow.h"

namespace vq::view {

GameHost::GameHost(Game& game) : game_(game) {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameHost::wake);
    game_.scheduler().setListener([this] { arm(); });
    game_.shell().setObserver(this);
}

GameHost::~GameHost() {
    game_.scheduler().setListener(nullptr);
    game_.shell().setObserver(nullptr);
    for (auto& w : windows_) {
        delete w.data();
    }
    for (auto& w : retired_) {
        delete w.data();
    }
}

Millis GameHost::gameNow() const {
    return static_cast<Millis>(clock_.nsecsElapsed() / 1'000'000) - offset_;
}

void GameHost::dispatch(const std::function<void()>& handler) {
    handler();
    syncWindows();
    arm();
}

void GameHost::unloadFromWindow(ScreenId id) {
    game_.shell().unload(id);
}

void GameHost::setAway(bool away) {
    if (away == away_ || game_.shell().ended()) {
        return;
    }
    away_ = away;
    if (away) {
        game_.scheduler().pause();
    } else {
        game_.scheduler().resume();
    }
    arm();
}

void GameHost::wake() {
    Scheduler& s = game_.scheduler();
    if (s.paused() || s.halted()) {
        return;  // a modal box is open; its end re-arms us
    }
    s.advanceTo(gameNow());
    syncWindows();
    arm();
}

void GameHost::arm() {
    Scheduler& s = game_.scheduler();
    if (s.resumeCount() != seenResumes_) {
        // A modal box was open: game time stood still, so the wall time it took is not
        // game time.
        seenResumes_ = s.resumeCount();
        offset_ = static_cast<Millis>(clock_.nsecsElapsed() / 1'000'000) - s.now();
    }
    const std::optional<Millis> due = s.nextDue();
    if (!due) {
        timer_.stop();
        return;
    }
    const Millis delay = std::max<Millis>(0, *due - gameNow());
    timer_.start(static_cast<int>(std::min<Millis>(delay, 24L * 3600 * 1000)));
}

void GameHost::syncWindows() {
    for (auto& w : windows_) {
        if (w) {
            w->sync();
        }
    }
}

ScreenWindow* GameHost::window(ScreenId id) const {
    return windows_[static_cast<std::size_t>(id)].data();
}

// A screen gets its window when it is first shown: the game screen that the start-up passes
// through on its way to the title screen never needs one.
void GameHost::screenShown(Screen& screen) {
    auto& slot = windows_[static_cast<std::size_t>(screen.id())];
    if (!slot) {
        slot = new ScreenWindow(screen, *this);
    }
    slot->present();
}

void GameHost::screenUnloaded(Screen& screen) {
    if (screen.id() == ScreenId::GameMain) {
        setAway(false);  // the pause belonged to the round
    }
    auto& slot = windows_[static_cast<std::size_t>(screen.id())];
    if (slot) {
        retire(slot);
        slot = nullptr;
    }
}

// The window may be inside one of its own handlers: it goes once they have returned.
void GameHost::retire(ScreenWindow* window) {
    window->hide();
    window->deleteLater();
    std::erase_if(retired_, [](const QPointer<ScreenWindow>& w) { return w.isNull(); });
    retired_.emplace_back(window);
}

void GameHost::programEnded() {
    timer_.stop();
    for (auto& w : windows_) {
        if (w) {
            w->hide();
        }
    }
}

}  // namespace vq::view
