#pragma once

#include <cstdint>

namespace vq {

// The game state shared by every screen for the whole run. Counters are 16-bit; flags hold
// -1 for true and 0 for false. Everything is 0 when the program starts.
struct Module1 {
    std::int16_t Shots = 0;
    std::int16_t Score = 0;
    std::int16_t Health = 0;
    float Difficulty = 0.0F;
    std::int16_t TimeLeft = 0;
    std::int16_t TitleShown = 0;
    std::int16_t Invincible = 0;
    std::int16_t ShowShots = 0;
};

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

// Adds to a 16-bit counter, stopping at its limits instead of wrapping round.
constexpr void addSaturating(std::int16_t& counter, int delta) {
    int value = counter + delta;
    if (value > INT16_MAX) {
        value = INT16_MAX;
    } else if (value < INT16_MIN) {
        value = INT16_MIN;
    }
    counter = static_cast<std::int16_t>(value);
}

}  // namespace vq
