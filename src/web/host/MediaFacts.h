#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "media/MediaMessages.h"

namespace vq::web {

// How a media file the page fetched came to nothing, as the browser saw it: the server's
// answer when it gave no file (0 when nothing answered at all), or a file that the browser
// could not decode.
struct MediaFailure {
    int httpStatus = 0;
    bool undecodable = false;
};

enum class MediaKind { Picture, Sound };

// What the game tells the player's log about such a file.
media::MediaProblem problemOf(const MediaFailure& failure, MediaKind kind);

// The picture type that a file's first bytes show, as a MIME type, or "" when they show none
// of the kinds the game reads (BMP, PNG, JPEG, GIF). The type comes from the bytes, never from
// the file's name, as on the desktop.
std::string pictureType(std::span<const std::uint8_t> head);

// Where a decoded frame's pixels lie in the buffer the browser copied them into.
struct FrameLayout {
    std::size_t offset = 0;
    std::size_t stride = 0;  // bytes from one row to the next
    int width = 0;
    int height = 0;
};

// A run-time picture as the game draws it: opaque, whatever the file holds. A picture with an
// alpha channel would otherwise be drawn see-through, and a gangster with alpha 0 would shoot
// while invisible. `format` is the browser's name for the frame's pixel layout (RGBA, BGRX,
// ...), its pixels read with straight alpha so that the colours stay as stored; the answer is
// RGBA rows with every alpha full. Nothing for a layout without an alpha channel to undo (a
// JPEG's planar colour), or a frame that does not fit its buffer.
std::optional<std::vector<std::uint8_t>> opaquePixels(std::string_view format,
                                                      std::span<const std::uint8_t> frame,
                                                      const FrameLayout& layout);

}  // namespace vq::web
