#include "round/EnemyRules.h"

#include <algorithm>
#include <cmath>

namespace vq {

float appearanceK(int k, float difficulty) {
    return std::floor(static_cast<float>(k) - difficulty);
}

AppearanceDraw drawAppearance(RandomSource& random, int k, int r, float difficulty) {
    const float kNow = appearanceK(k, difficulty);
    const float r1 = random.next();
    const auto a = static_cast<std::int16_t>(std::floor(r1 * kNow));
    const float r2 = random.next();
    // A draw just below 1 can round up to R in single precision: the delay stays below
    // 750 + R all the same.
    const int delay =
        std::min(static_cast<int>(std::floor(r2 * static_cast<float>(r))) + 750, 750 + r - 1);
    return AppearanceDraw{a, delay};
}

float raisedDifficulty(float difficulty) {
    return static_cast<float>(static_cast<double>(difficulty) + 0.01);
}

}  // namespace vq
