#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "Game.h"
#include "shell/Shell.h"

namespace vq::view {

class ScreenWindow;

// Runs the game on Qt's event loop: a window for every loaded screen, game time from a
// monotonic clock, and one precise timer armed for the next due tick. Nothing polls.
class GameHost : public QObject, public ShellObserver {
    Q_OBJECT
public:
    explicit GameHost(Game& game);
    ~GameHost() override;

    // Runs an input handler, then brings the windows and the wake-up up to date.
    void dispatch(const std::function<void()>& handler);
    void unloadFromWindow(ScreenId id);
    // The player has left the game screen for another window (true) or come back (false).
    void setAway(bool away);
    bool away() const { return away_; }

    ScreenWindow* window(ScreenId id) const;
    Game& game() { return game_; }

    // ShellObserver
    void screenShown(Screen& screen) override;
    void screenUnloaded(Screen& screen) override;
    void programEnded() override;

private:
    void wake();
    void arm();
    void syncWindows();
    void retire(ScreenWindow* window);
    Millis gameNow() const;

    Game& game_;
    QElapsedTimer clock_;
    QTimer timer_;
    Millis offset_ = 0;  // wall time that is not game time: the pauses
    std::uint64_t seenResumes_ = 0;
    bool away_ = false;
    std::array<QPointer<ScreenWindow>, kAllScreens.size()> windows_{};
    // Windows of unloaded screens, waiting for their own handlers to return before they go.
    std::vector<QPointer<ScreenWindow>> retired_;
};

}  // namespace vq::view
