#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "shell/GameClock.h"
#include "shell/Shell.h"
#include "shell/WallClock.h"
#include "web/host/ScreenView.h"

namespace vq::web {

class Page;

// Runs the game in a browser page, the way the desktop's GameHost runs it in Qt windows: one
// screen on view at a time, game time on a wall clock by the rules of GameClock, and one timer
// armed for the next due tick. Nothing polls.
//
// Every input goes through dispatch(): game time is brought up to the present, the handler
// runs, whatever it made due at that same moment runs (the screen's refresh), the page is
// brought up to date with only what changed, and the timer is armed again.
// While a modal box is open, input and wake-ups are dropped, as the desktop drops input to the
// screens under a modal box; game time stands still meanwhile.
class WebHost : public ShellObserver {
public:
    WebHost(Game& game, Page& page, const WallClock& wall);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Runs an input handler at the present moment of game time, then brings the page and the
    // timer up to date. Does nothing while a box is open or once the game has ended.
    void dispatch(const std::function<void()>& handler);

    // Input from the page, for the screen it names (dropped if that is not the one on view).
    void clickButton(const std::string& screen, const std::string& button);
    void chooseMenuItem(const std::string& screen, const std::string& item);
    void pressCtrlX(const std::string& screen);
    // A click on the client area that no button took, in client pixels.
    void clickClient(const std::string& screen, double x, double y);

    // The page is hidden or the game has lost the focus (true), or the player is back. As on
    // the desktop, the round waits while the player is away; other screens go on.
    void setAway(bool away);
    // What the timer does when it fires: runs every tick due by now.
    void wake();

    bool ended() const { return game_.shell().ended(); }
    // The screen on view, if any.
    std::optional<ScreenId> front() const { return front_; }

    // ShellObserver
    void screenShown(Screen& screen) override;
    void screenUnloaded(Screen& screen) override;
    void boxOpening() override;
    void boxClosed() override;
    void programEnded() override;

private:
    Screen* onView(const std::string& screen);
    void present(Screen& screen);
    void sync();
    void arm();
    void applyAway();

    Game& game_;
    Page& page_;
    GameClock clock_;
    std::optional<ScreenId> front_;
    // What the page shows of the screen on view, and the revision it was taken at.
    std::vector<ControlView> shown_;
    std::uint64_t shownRevision_ = 0;
    int boxDepth_ = 0;
    bool pageAway_ = false;
};

}  // namespace vq::web
