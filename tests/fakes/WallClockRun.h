#pragma once

#include <optional>

#include "FakeWallClock.h"

namespace vq::fakes {

// Lets the wall clock run on for `ms`, firing the host's wake-up whenever its one timer would
// fire: at the due time it asked for, and never in between. `Host` is either host of the game
// (its clock() and wake()).
template <class Host>
void runWallClock(Host& host, FakeWallClock& wall, Millis ms) {
    for (;;) {
        const std::optional<Millis> due = host.clock().untilNextTick();
        if (!due || *due > ms) {
            wall.advance(ms);
            return;
        }
        wall.advance(*due);
        ms -= *due;
        host.wake();
    }
}

}  // namespace vq::fakes
