#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vq::assets {

// Writes 16-bit PCM samples as a RIFF WAVE file. Samples are interleaved when channels > 1.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
              int channels);

}  // namespace vq::assets
