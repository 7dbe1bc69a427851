#pragma once

#include <cstdint>
#include <vector>

namespace vq::assets {

inline constexpr int kSampleRate = 44100;

// Mono 16-bit samples at kSampleRate.
std::vector<std::int16_t> titleTrack();
std::vector<std::int16_t> firstAlternateTrack();
std::vector<std::int16_t> secondAlternateTrack();
std::vector<std::int16_t> thirdAlternateTrack();
std::vector<std::int16_t> gunshot();

}  // namespace vq::assets
