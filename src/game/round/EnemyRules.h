#pragma once

#include <cstdint>

#include "shell/Platform.h"

namespace vq {

// The arithmetic of the enemies, in the precisions the game has always used.

// k = floor(K - Difficulty), in single precision. A free position fills at a tick with chance
// 1/k for k of 1 or more, at every tick for k of 0, and never for k below 0.
float appearanceK(int k, float difficulty);

struct AppearanceDraw {
    std::int16_t a;  // the position fills only when this is 0
    int delay;       // ms between the enemy's shots: 750 to 750 + R - 1
};

// Both draws of one appearance tick, made whether or not the position is free.
AppearanceDraw drawAppearance(RandomSource& random, int k, int r, float difficulty);

// Difficulty after one more hit: the single-precision value plus the double 0.01, summed in
// double precision and stored in single precision.
float raisedDifficulty(float difficulty);

}  // namespace vq
