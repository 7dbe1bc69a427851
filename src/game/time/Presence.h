#pragma once

namespace vq {

class GameClock;
class Screen;

// Whether the player's absence stops game time, as every host keeps it: only a screen that
// waits for the player (the round) stops it, and only while it is on view; the pause belongs to
// that screen and ends with it. A host tells it two facts (the player went away or came back:
// the window lost or took the focus, the page was hidden or shown; and which screen is on view)
// and it keeps the clock's pause to them.
class Presence {
public:
    explicit Presence(GameClock& clock) : clock_(clock) {}

    void setPlayerAway(bool away);
    bool playerAway() const { return playerAway_; }
    // The screen on view, or none; its design and whether it is loaded are read now.
    void setOnView(const Screen* screen);

private:
    void apply();

    GameClock& clock_;
    bool playerAway_ = false;
    bool waitingOnView_ = false;
};

}  // namespace vq
