#pragma once

#include "time/WallClock.h"

namespace vq::fakes {

// A wall clock that moves only when the test moves it.
class FakeWallClock : public WallClock {
public:
    Millis now() const override { return now_; }
    void advance(Millis ms) { now_ += ms; }

private:
    Millis now_ = 1'000'000;  // anywhere but zero: game time must not depend on where it starts
};

}  // namespace vq::fakes
