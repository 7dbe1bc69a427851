#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "Game.h"
#include "desktop/Announcer.h"
#include "desktop/X11Window.h"
#include "shell/Shell.h"
#include "time/GameClock.h"
#include "time/Presence.h"
#include "time/WallClock.h"

class QWidget;

namespace vq::desktop {

class ScreenWindow;

// Runs the game on Qt's event loop: a window for every loaded screen, game time on a wall
// clock by the rules of GameClock, and one precise timer armed for the next due tick. Nothing
// polls.
class GameHost : public QObject, public ShellObserver, public QAccessible::ActivationObserver {
    Q_OBJECT
public:
    // `wall` is the machine's steady clock unless a test brings one of its own.
    explicit GameHost(Game& game, const WallClock& wall = steadyClock());
    ~GameHost() override;

    // Runs an input handler as the game runs every input (GameClock::runInput), then brings
    // the windows and the wake-up up to date.
    void dispatch(const std::function<void()>& handler);
    void unloadFromWindow(ScreenId id);
    // The window of a screen took or lost the focus: the player came back or went to another
    // window (only the screen on view counts).
    void windowActivationChanged(const ScreenWindow& window);
    // Whether game time stands for the player's absence.
    bool away() const { return clock_.away(); }
    // What the wake-up timer does when it fires: runs every tick due by now.
    void wake();

    // Keyboard play (the number keys shoot) is on while the player asked for it on the command
    // line or an assistive technology is active.
    void setKeyboardPlayAsked(bool asked);

    ScreenWindow* window(ScreenId id) const;
    // The window of the screen on view, over which boxes open; null when there is none.
    QWidget* frontWindow() const;
    Game& game() { return game_; }
    const GameClock& clock() const { return clock_; }
    // The wake-up timer as it stands, for tests: a look, never a way to change it.
    const QTimer& wakeTimer() const { return timer_; }

    // ShellObserver
    void screenShown(Screen& screen) override;
    void screenUnloaded(Screen& screen) override;
    void boxOpening() override;
    void boxClosed() override;
    void programEnded() override;

    // QAccessible::ActivationObserver: a screen reader came or went.
    void accessibilityActiveChanged(bool active) override;

private:
    static const WallClock& steadyClock();
    void arm();
    void syncWindows();
    void retire(ScreenWindow* window);
    // Says what the game has to tell a screen reader now, if anything.
    void announce();
    // Tells the game whether keyboard play is on and a screen reader listens, and the windows'
    // descriptions what changed with them.
    void updateWaysOfPlaying();
    // On X11, a screen's window destroyed from outside (by another client of the X server) is
    // that screen closed; `windowDestroyed` unloads it, as the window manager's close would.
    void x11WindowDestroyed(unsigned long window);
    void windowDestroyed(ScreenId id, const QPointer<ScreenWindow>& gone);

    Game& game_;
    GameClock clock_;
    Presence presence_{clock_};
    QTimer timer_;
    std::array<QPointer<ScreenWindow>, kAllScreens.size()> windows_{};
    std::optional<ScreenId> front_;
    // Windows of unloaded screens, waiting for their own handlers to return before they go.
    std::vector<QPointer<ScreenWindow>> retired_;
    Announcer announcer_;
    X11DestroyWatch destroyWatch_{[this](unsigned long window) { x11WindowDestroyed(window); }};
    bool keyboardPlayAsked_ = false;
    bool readerActive_ = false;  // an assistive technology listens, as Qt last told us
};

}  // namespace vq::desktop
