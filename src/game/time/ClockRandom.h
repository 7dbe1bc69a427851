#pragma once

#include <cstdint>
#include <random>

#include "shell/Platform.h"

namespace vq {

// The running game's random numbers. Each reseed mixes a high-resolution clock reading with a
// running counter, so two reseeds never give the same numbers, however close together.
class ClockRandom : public RandomSource {
public:
    void reseed() override;
    float next() override;

private:
    std::mt19937 engine_{std::random_device{}()};
    std::uint64_t reseeds_ = 0;
};

}  // namespace vq
