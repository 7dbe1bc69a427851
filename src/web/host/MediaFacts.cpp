/*
 * Turns what the browser saw of a media file into the game's terms: a failure into a media
 * problem, leading bytes into a picture MIME type, and a packed four-byte-pixel frame into opaque
 * RGBA rows.
 */
#include "web/host/MediaFacts.h"

#include <algorithm>
#include <array>

namespace vq::web {

media::MediaProblem problemOf(const MediaFailure& failure, MediaKind kind) {
    if (failure.undecodable) {
        return kind == MediaKind::Picture ? media::MediaProblem::NotAPicture
                                          : media::MediaProblem::NotASound;
    }
    // Only 404 means the file is missing; any other status, 0 included, reads as unreadable.
    return failure.httpStatus == 404 ? media::MediaProblem::FileNotFound
                                     : media::MediaProblem::CannotBeRead;
}

std::string pictureType(std::span<const std::uint8_t> head) {
    struct Magic {
        std::array<std::uint8_t, 4> bytes;
        std::size_t size;
        const char* type;
    };
    static constexpr Magic kMagic[] = {
        {{0x42, 0x4d}, 2, "image/bmp"},
        {{0x89, 0x50, 0x4e, 0x47}, 4, "image/png"},
        {{0xff, 0xd8}, 2, "image/jpeg"},
        {{0x47, 0x49, 0x46}, 3, "image/gif"},
    };
    // Entries are tried in order, and the first whose full signature prefixes the head wins; a
    // head shorter than a signature cannot match it.
    for (const Magic& m : kMagic) {
        if (head.size() >= m.size &&
            std::equal(m.bytes.begin(), m.bytes.begin() + m.size, head.begin())) {
            return m.type;
        }
    }
    return "";
}

std::optional<std::vector<std::uint8_t>> opaquePixels(std::string_view format,
                                                      std::span<const std::uint8_t> frame,
                                                      const FrameLayout& layout) {
    // Where red, green and blue lie in each four-byte pixel of the packed layouts.
    std::array<std::size_t, 3> order{};
    if (format == "RGBA" || format == "RGBX") {
        order = {0, 1, 2};
    } else if (format == "BGRA" || format == "BGRX") {
        order = {2, 1, 0};
    } else {
        return std::nullopt;
    }
    if (layout.width <= 0 || layout.height <= 0) {
        return std::nullopt;
    }
    const auto width = static_cast<std::size_t>(layout.width);
    const auto height = static_cast<std::size_t>(layout.height);
    // The last row must end inside the frame: width 10, height 3, stride 48 and offset 8 need 8 +
    // 2*48 + 40 = 144 bytes.
    if (layout.stride < width * 4 ||
        layout.offset + (height - 1) * layout.stride + width * 4 > frame.size()) {
        return std::nullopt;
    }
    // Output rows are packed with no padding, each width*4 bytes.
    std::vector<std::uint8_t> out(width * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        const std::uint8_t* from = frame.data() + layout.offset + y * layout.stride;
        std::uint8_t* to = out.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x, from += 4, to += 4) {
            to[0] = from[order[0]];
            to[1] = from[order[1]];
            to[2] = from[order[2]];
            // The fourth source byte, alpha or padding, is never read.
            to[3] = 255;
        }
    }
    return out;
}

}  // namespace vq::web
