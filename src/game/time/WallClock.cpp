/*
 * Only differences matter: the steady clock's epoch is unspecified.
 */
#include "time/WallClock.h"

#include <chrono>

namespace vq {

Millis SteadyWallClock::now() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace vq
