/*
 * Turns two host facts into the clock's away state.
 */
#include "time/Presence.h"

#include "shell/Screen.h"
#include "time/GameClock.h"

namespace vq {

void Presence::setPlayerAway(bool away) {
    playerAway_ = away;
    apply();
}

void Presence::setOnView(const Screen* screen) {
    waitingOnView_ = screen != nullptr && screen->loaded() && screen->design().waitsForPlayer;
    apply();
}

// The clock stops only while the player is away and the screen on view waits.
void Presence::apply() {
    clock_.setAway(playerAway_ && waitingOnView_);
}

}  // namespace vq
