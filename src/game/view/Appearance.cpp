#include "view/Appearance.h"

#include <cmath>
#include <string_view>

namespace vq {

PixelRect pixelRect(const TwipRect& r) {
    const int x = pixels(r.left);
    const int y = pixels(r.top);
    return PixelRect{x, y, pixels(r.left + r.width) - x, pixels(r.top + r.height) - y};
}

TwipPoint twipsAt(double x, double y) {
    return TwipPoint{static_cast<int>(std::floor(x * kTwipsPerPixel)),
                     static_cast<int>(std::floor(y * kTwipsPerPixel))};
}

Rgb rgbOf(const Color& c) {
    if (!c.system) {
        return Rgb{c.red, c.green, c.blue};
    }
    switch (c.role) {
        case SystemColor::ButtonFace:
            return Rgb{240, 240, 240};
        case SystemColor::ButtonShadow:
            return Rgb{160, 160, 160};
        case SystemColor::AppWorkspace:
            return Rgb{171, 171, 171};
        case SystemColor::ButtonText:
            break;
    }
    return Rgb{0, 0, 0};
}

Face faceOf(const FontDesign& font) {
    struct StandIn {
        std::string_view designed;
        const char* embedded;
    };
    // Same kind of face, same era where we could: a slab serif, a Scotch modern, the
    // machine-readable OCR-B, a bookish old style for the title, a screen serif narrow enough for
    // the credits line, and a plain grotesque for the history pages.
    static constexpr StandIn kStandIns[] = {
        {"Rockwell", "Roboto Slab"},
        {"Modern No. 20", "Old Standard TT"},
        {"OCRB", "OCR B"},
        {"Papyrus", "Goudy Bookletter 1911"},
        {"MS Reference Serif", "DejaVu Serif Condensed"},
        {"MS Sans Serif", "Liberation Sans"},
    };
    Face face{font.family, static_cast<int>(std::lround(font.points * 96.0 / 72.0)), font.bold};
    for (const StandIn& s : kStandIns) {
        if (s.designed == font.family) {
            face.family = s.embedded;
        }
    }
    return face;
}

std::string withLineFeeds(const std::string& caption) {
    std::string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '\r' && i + 1 < caption.size() && caption[i + 1] == '\n') {
            continue;
        }
        out.push_back(caption[i]);
    }
    return out;
}

}  // namespace vq
