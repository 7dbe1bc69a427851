/*
 * Reads what a RIFF WAVE file says of itself without reading its sound, and builds one sample of
 * silence for an SDL audio format. readWavLayout checks the 12-byte RIFF/WAVE header, then walks
 * chunk headers until the first data chunk, keeping the fields of any format chunk seen before it.
 * silentSample stands apart from it.
 */
#include "desktop/sound/Wav.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <system_error>

namespace vq::desktop {

namespace {

// The little-endian number of `bytes` bytes at `b`.
std::uint32_t le(const std::uint8_t* b, std::size_t bytes) {
    // Byte i is shifted up by 8*i, so the bytes 0x10 0x27 give 0x2710, which is 10000.
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        v |= static_cast<std::uint32_t>(b[i]) << (8 * i);
    }
    return v;
}

}  // namespace

std::optional<WavLayout> readWavLayout(const std::filesystem::path& file) {
    std::error_code ec;
    // An error here is checked only after the header read, and any error gives nothing; the size
    // caps dataInFile.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint8_t, 16> b{};
    // Fills the first n bytes of b, at most 16; false when the file holds fewer.
    auto read = [&in, &b](std::size_t n) {
        return static_cast<bool>(
            in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n)));
    };
    if (ec || !read(12) || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WavLayout layout;
    std::uint64_t at = 12;
    // A file that ends before any data chunk leaves the loop and gives nothing.
    while (read(8)) {
        at += 8;
        const std::uint32_t length = le(b.data() + 4, 4);
        if (std::memcmp(b.data(), "data", 4) == 0) {
            layout.dataAt = at;
            layout.dataClaimed = length;
            // A header claiming 1000 bytes at offset 44 of a 500-byte file gives 456.
            layout.dataInFile = std::min<std::uint64_t>(length, size > at ? size - at : 0);
            return layout;
        }
        // Only the first 16 bytes are read: the tag, channels, rate and, at byte 14, the bits,
        // skipping the bytes at 8 to 13; a later format chunk replaces an earlier one.
        if (std::memcmp(b.data(), "fmt ", 4) == 0 && length >= 16 && read(16)) {
            layout.format = WavLayout::Format{le(b.data(), 2), le(b.data() + 2, 2),
                                              le(b.data() + 4, 4), le(b.data() + 14, 2)};
        }
        // Chunks are padded to an even length.
        at += length + (length & 1U);
        // The seek is needed because a format chunk may be longer than the 16 bytes read, and
        // other chunks are not read at all.
        in.seekg(static_cast<std::streamoff>(at));
    }
    return std::nullopt;
}

std::vector<std::uint8_t> silentSample(SDL_AudioFormat format) {
    // One byte per 8 bits: unsigned 8-bit gives 0x80, unsigned little-endian 16-bit gives 00 80.
    std::vector<std::uint8_t> sample(SDL_AUDIO_BITSIZE(format) / 8U, 0);
    if (!SDL_AUDIO_ISSIGNED(format) && !sample.empty()) {
        sample[SDL_AUDIO_ISBIGENDIAN(format) ? 0 : sample.size() - 1] = 0x80;
    }
    return sample;
}

}  // namespace vq::desktop
