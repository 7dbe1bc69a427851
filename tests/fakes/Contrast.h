#pragma once

#include <QRgb>
#include <algorithm>
#include <cmath>

namespace vq::fakes {

// WCAG's relative luminance of a colour, 0 (black) to 1 (white).
inline double relativeLuminance(QRgb c) {
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// WCAG's contrast ratio of two relative luminances, 1 to 21.
inline double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace vq::fakes
