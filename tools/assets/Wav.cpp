/*
 * Serializes 16-bit samples as a RIFF WAVE file: writeWav writes the 44-byte header field by field
 * through the little-endian helpers, then each sample, and reports success only when the file
 * opens and closes cleanly.
 */
#include "Wav.h"

#include <cstdio>

namespace vq::assets {

namespace {

// Emits the lowest byte first whatever the host's byte order, as RIFF requires.
void put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8U),
                                static_cast<unsigned char>(v >> 16U),
                                static_cast<unsigned char>(v >> 24U)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v),
                                static_cast<unsigned char>(v >> 8U)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
              int channels) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    const auto ch = static_cast<std::uint16_t>(channels);
    std::fwrite("RIFF", 1, 4, f);
    // 36 counts "WAVE", the 24-byte fmt chunk and the 8-byte data header; 1000 samples give 36 +
    // 2000 = 2036.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, ch);
    put32(f, rate);
    // Byte rate: 22050 Hz mono gives 44100.
    put32(f, rate * ch * 2U);
    put16(f, static_cast<std::uint16_t>(ch * 2U));
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (std::int16_t s : samples) {
        // The cast keeps the two's-complement bits, so -1 is written as FF FF.
        put16(f, static_cast<std::uint16_t>(s));
    }
    return std::fclose(f) == 0;
}

}  // namespace vq::assets
