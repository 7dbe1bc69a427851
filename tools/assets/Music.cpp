#include "Music.h"

#include <cmath>
#include <numbers>

namespace vq::assets {

namespace {

// A plain tune of sine notes: frequencies in Hz, each `noteSeconds` long.
std::vector<std::int16_t> tune(const std::vector<double>& notes, double noteSeconds) {
    const auto perNote = static_cast<std::size_t>(noteSeconds * kSampleRate);
    std::vector<std::int16_t> out;
    out.reserve(notes.size() * perNote);
    for (double f : notes) {
        for (std::size_t i = 0; i < perNote; ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const double env = std::min(1.0, 20.0 * t) * std::exp(-2.0 * t);
            out.push_back(static_cast<std::int16_t>(
                8000.0 * env * std::sin(2.0 * std::numbers::pi * f * t)));
        }
    }
    return out;
}

}  // namespace

std::vector<std::int16_t> titleTrack() {
    return tune({262, 330, 392, 523, 392, 330, 262, 196}, 0.5);
}
std::vector<std::int16_t> firstAlternateTrack() { return tune({294, 370, 440, 587}, 0.5); }
std::vector<std::int16_t> secondAlternateTrack() { return tune({349, 440, 523, 698}, 0.5); }
std::vector<std::int16_t> thirdAlternateTrack() { return tune({220, 277, 330, 440}, 0.5); }

std::vector<std::int16_t> gunshot() {
    std::vector<std::int16_t> out;
    const auto n = static_cast<std::size_t>(0.3 * kSampleRate);
    std::uint32_t noise = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        noise = noise * 1664525U + 1013904223U;
        const double t = static_cast<double>(i) / kSampleRate;
        const double white = static_cast<double>(noise >> 8U) / 8388608.0 - 1.0;
        out.push_back(static_cast<std::int16_t>(28000.0 * white * std::exp(-18.0 * t)));
    }
    return out;
}

}  // namespace vq::assets
