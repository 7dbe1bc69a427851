#pragma once

#include <cstdint>
#include <string>

#include "shell/Controls.h"
#include "shell/Geometry.h"

namespace vq {

// How the screens' plain values look on a screen of pixels, the same in every view of the game
// (the desktop's windows, the browser page): where a control given in twips lands, the colours
// of the classic desktop, and which of the embedded faces stands in for a designed font.

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// Twips to pixels as a window system places a control given in twips: each edge rounded to the
// nearest pixel, so that neighbours meet exactly where they are designed to.
constexpr int pixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
PixelRect pixelRect(const TwipRect& r);
// A point in (possibly fractional) client pixels as twips, where a click lands.
TwipPoint twipsAt(double x, double y);

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};
// A colour as shown, with the system colours of the classic desktop's standard scheme.
Rgb rgbOf(const Color& color);

// The embedded face that stands in for a designed font, at the pixel size its point size has
// at 96 dots per inch.
struct Face {
    const char* family;  // the designed family itself where no face stands in for it
    int pixelSize = 0;
    bool bold = false;
};
Face faceOf(const FontDesign& font);

// A caption with its CR LF line breaks as single line feeds, as views break lines.
std::string withLineFeeds(const std::string& caption);

}  // namespace vq
