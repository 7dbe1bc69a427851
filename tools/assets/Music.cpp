#include "Music.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Synth.h"

namespace vq::assets {

// The gallery's gun: a crack of broadband noise that peaks within the first millisecond, the
// duller blast of the powder, a low thump falling in pitch, a slap back from the gallery's
// back wall and the short ring of the room.
std::vector<std::int16_t> gunshot() {
    constexpr double kSeconds = 0.38;
    constexpr double kRate = kSampleRate;
    const auto n = static_cast<std::size_t>(kSeconds * kRate);
    std::vector<double> shot(n, 0.0);
    synth::Noise noise(0x5EED1926U);
    double blast = 0.0;
    double phase = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.next();
        const double crack = white * std::exp(-t / 0.006) * std::min(1.0, t / 0.0002);
        blast += 0.25 * (white - blast);
        phase += (45.0 + 60.0 * std::exp(-t / 0.015)) / kRate;
        const double thump = std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t / 0.07) *
                             std::min(1.0, t / 0.001);
        shot[i] = crack + 2.0 * blast * std::exp(-t / 0.045) + 0.6 * thump;
    }
    const auto slap = static_cast<std::size_t>(0.055 * kRate);
    double dull = 0.0;
    std::vector<double> echo(n, 0.0);
    for (std::size_t i = slap; i < n; ++i) {
        dull += 0.2 * (shot[i - slap] - dull);
        echo[i] = 0.3 * dull;
    }
    for (std::size_t i = 0; i < n; ++i) {
        shot[i] += echo[i];
    }
    synth::addRoom(shot, 0.35, 0.4);
    return synth::master(shot, std::pow(10.0, -2.0 / 20.0), 0.0002, 0.03);
}

}  // namespace vq::assets
