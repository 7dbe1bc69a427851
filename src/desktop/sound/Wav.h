#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace vq::desktop {

// What a RIFF WAVE file says of itself in its chunk headers, read without its sound: the
// short sounds and the title track both ask it, before SDL's decoder or instead of it.
struct WavLayout {
    // The format chunk that comes before the sound, where there is one of the usual 16 bytes
    // at least.
    struct Format {
        std::uint32_t tag = 0;  // 1: plain PCM
        std::uint32_t channels = 0;
        std::uint32_t rate = 0;
        std::uint32_t bits = 0;
    };
    std::optional<Format> format;
    std::uint64_t dataAt = 0;       // where the sound begins
    std::uint32_t dataClaimed = 0;  // as much as its chunk header says
    std::uint64_t dataInFile = 0;   // as much as the file really holds, no more than claimed
};

// The layout of `file`, or nothing where it is not a RIFF WAVE file with a data chunk (which
// only a decoder can judge further).
std::optional<WavLayout> readWavLayout(const std::filesystem::path& file);

// One sample of silence in `format`: zero but for the unsigned formats, whose middle is.
std::vector<std::uint8_t> silentSample(SDL_AudioFormat format);

}  // namespace vq::desktop
