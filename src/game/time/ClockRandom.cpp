#include "time/ClockRandom.h"

#include <chrono>

namespace vq {

void ClockRandom::reseed() {
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    ++reseeds_;
    std::seed_seq seq{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32U),
                      static_cast<std::uint32_t>(reseeds_),
                      static_cast<std::uint32_t>(reseeds_ >> 32U)};
    engine_.seed(seq);
}

float ClockRandom::next() {
    // 24 random bits make every float in [0, 1) on a 2^-24 grid equally likely, and never 1.
    return static_cast<float>(engine_() >> 8U) * (1.0F / 16777216.0F);
}

}  // namespace vq
