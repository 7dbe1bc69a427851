#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Game.h"
#include "shell/Shell.h"
#include "time/GameClock.h"
#include "time/Presence.h"
#include "time/WallClock.h"
#include "web/host/PageEvents.h"
#include "web/host/ScreenView.h"

namespace vq::web {

class Page;
class WebSound;

// Runs the game in a browser page, the way the desktop's GameHost runs it in Qt windows: one
// screen on view at a time, game time on a wall clock by the rules of GameClock, and one timer
// armed for the next due tick. Nothing polls.
//
// Every input goes through dispatch(): game time is brought up to now, the handler
// runs, whatever it made due at that same moment runs (the screen's refresh), the page is
// brought up to date with only what changed, and the timer is armed again.
// While a modal box is open, input and wake-ups are dropped, as the desktop drops input to the
// screens under a modal box; game time stands still meanwhile. The player's comings and goings
// and the music's ends wait until the box has closed.
class WebHost : public ShellObserver, public PageListener {
public:
    WebHost(Game& game, Page& page, const WallClock& wall, WebSound& sound);
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Runs an input handler at the current moment of game time, then brings the page and the
    // timer up to date. Does nothing while a box is open or once the game has ended.
    void dispatch(const std::function<void()>& handler);

    // What happened in the page, in order (see PageEvents.h). What came while a box was open is
    // handed over as the box closes: input and wake-ups are dropped then, the player's comings
    // and goings (the last state only) and the music's ends are applied once the box has gone.
    // Once the game has ended, nothing counts.
    void receive(const std::vector<PageEvent>& events) override;

    // Whether Ctrl+X is the game's on the screen named: the browser takes it for Cut
    // elsewhere.
    bool takesCtrlX(const std::string& screen) const;

    // Input from the page, for the screen it names (dropped if that is not the one on view).
    void clickButton(const std::string& screen, const std::string& button);
    void chooseMenuItem(const std::string& screen, const std::string& item);
    void pressCtrlX(const std::string& screen);
    // A click on the client area that no button took, in client pixels.
    void clickClient(const std::string& screen, double x, double y);
    // A number key, 1 to 9, that nothing on the page took: the game says what it does (in
    // keyboard play, on the street, 1 to 5 shoot).
    void pressNumberKey(const std::string& screen, int number);
    // A screen reader's own command on a control that offers `action`: a click at its middle,
    // as a player who sees it would click.
    void perform(const std::string& screen, const std::string& control, const std::string& action);

    // The player switched keyboard play on or off: the game plays by it, and the screen on view
    // is described anew to a screen reader. A page cannot tell whether a screen reader listens;
    // a player who asks for keyboard play is taken to be listening to one.
    void setKeyboardPlay(bool on);
    // The player switched the title music on or off.
    void setMusicOn(bool on);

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
    Screen* onView(const std::string& screen) const;
    void handle(const PageEvent& event);
    // Keeps what came while a box was open, or lets it go.
    void holdOrDrop(const PageEvent& event);
    void applyHeld();
    void showOnPage(Screen& screen);
    void sync();
    void arm();
    // Says what the game has to tell a player who cannot see the screen, if it is due.
    void announce();
    // Tells the player's presence which screen is on view.
    void applyAway();

    Game& game_;
    Page& page_;
    WebSound& sound_;
    GameClock clock_;
    Presence presence_{clock_};
    std::optional<ScreenId> front_;
    // What the page shows of the screen on view, and the revision it was taken at.
    std::vector<ControlView> shown_;
    std::uint64_t shownRevision_ = 0;
    int boxDepth_ = 0;
    // What came while a box was open, for when it has closed.
    std::optional<bool> heldAway_;
    std::vector<std::uint64_t> heldMusicEnds_;
    int running_ = 0;  // inputs and wake-ups under way
    bool applyingHeld_ = false;
};

}  // namespace vq::web
