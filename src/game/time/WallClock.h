#pragma once

#include "time/Scheduler.h"

namespace vq {

// A monotonic clock in milliseconds: how the running program learns that time has passed.
// Hosts read it through this seam, so that tests can run the real host on a clock they move.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual Millis now() const = 0;
};

// The machine's steady clock.
class SteadyWallClock : public WallClock {
public:
    Millis now() const override;
};

}  // namespace vq
