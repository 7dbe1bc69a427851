#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "Synth.h"

namespace vq::assets {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A cue must never hide the gunshot it warns of: it peaks well under the shot and dies away
// fast, so that it carries far less of the shot's energy.
constexpr double kCuePeakDbfs = -6.0;

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double secondsAt(std::size_t samples) {
    return static_cast<double>(samples) / kSampleRate;
}

// One mode of a struck body, ringing from `from` on: a sine from zero phase, so that it starts
// without a click, dying away over `tau` seconds.
void addMode(std::vector<double>& out, std::size_t from, double hz, double amp, double tau) {
    for (std::size_t i = from; i < out.size(); ++i) {
        const double t = secondsAt(i - from);
        out[i] += amp * std::sin(kTwoPi * hz * t) * std::exp(-t / tau);
    }
}

// The envelope of a blow: up within a fifth of a millisecond, then dying away over `tau`.
double strike(double t, double tau) {
    return (1.0 - std::exp(-t / 0.0002)) * std::exp(-t / tau);
}

using Dull = synth::Lowpass;

// Knuckles rapping twice on a wooden door: a short tick of the knuckle, then the panel's
// modes, the lowest of which is the cue's pitch (the others at the ratios of a free wooden
// plank). The second rap is softer and comes a whole number of periods after the first, so
// that both rings add up at the cue's pitch instead of cancelling.
std::vector<double> knock(double hz, std::uint32_t seed) {
    std::vector<double> out(samplesFor(0.2), 0.0);
    const double ring = 0.016 * std::sqrt(440.0 / hz);  // a smaller panel rings shorter
    const double gap = std::round(0.085 * hz) / hz;
    synth::Noise noise(seed);
    for (const auto& [at, force] : {std::pair{0.0, 1.0}, std::pair{gap, 0.7}}) {
        const std::size_t from = samplesFor(at);
        addMode(out, from, hz, force, ring);
        addMode(out, from, hz * 2.756, 0.35 * force, ring / 3.0);
        addMode(out, from, hz * 5.404, 0.1 * force, ring / 6.0);
        Dull knuckle(3000.0);
        const std::size_t tick = std::min(out.size(), from + samplesFor(0.008));
        for (std::size_t i = from; i < tick; ++i) {
            out[i] += 7.0 * force * knuckle(noise.next()) * strike(secondsAt(i - from), 0.0007);
        }
    }
    return out;
}

// A drinking glass struck with a fingernail: the tick of the nail and the glass's bell-like
// modes, the lowest the longest and the cue's pitch, the upper ones bright and brief.
std::vector<double> chime(double hz, std::uint32_t seed) {
    std::vector<double> out(samplesFor(0.24), 0.0);
    addMode(out, 0, hz, 1.0, 0.032);
    addMode(out, 0, hz * 2.71, 0.4, 0.012);
    addMode(out, 0, hz * 5.12, 0.2, 0.006);
    synth::Noise noise(seed);
    Dull body(4000.0);
    const std::size_t tick = samplesFor(0.004);
    for (std::size_t i = 0; i < tick; ++i) {
        const double white = noise.next();
        out[i] += 5.0 * (white - body(white)) * strike(secondsAt(i), 0.0006);
    }
    return out;
}

// A cork pulled from a bottle in the bootleggers' alley: the air in the neck rings as an almost
// pure tone that swoops up into the cue's pitch, with a puff of air, all of it muffled.
std::vector<double> pop(double hz, std::uint32_t seed) {
    std::vector<double> out(samplesFor(0.16), 0.0);
    synth::Noise noise(seed);
    Dull puff(900.0);
    Dull muffle(2000.0);
    Dull muffleMore(2000.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = secondsAt(i);
        phase += hz * (1.0 - 0.06 * std::exp(-t / 0.005)) / kSampleRate;
        phase -= std::floor(phase);
        const double neck = std::sin(kTwoPi * phase) + 0.06 * std::sin(3.0 * kTwoPi * phase);
        const double air = puff(noise.next()) * strike(t, 0.004);
        out[i] = muffleMore(muffle(neck * std::exp(-t / 0.014) + 10.0 * air));
    }
    return out;
}

std::vector<std::int16_t> placeCue(const PlaceCue& cue) {
    const std::uint32_t seed = 0xC0E1920U + static_cast<std::uint32_t>(cue.key);  // one per place
    std::vector<double> sound;
    switch (cue.timbre) {
        case CueTimbre::Knock:
            sound = knock(cue.hz, seed);
            break;
        case CueTimbre::Chime:
            sound = chime(cue.hz, seed);
            break;
        case CueTimbre::Pop:
            sound = pop(cue.hz, seed);
            break;
    }
    return synth::master(sound, std::pow(10.0, kCuePeakDbfs / 20.0), 0.0001, 0.02);
}

}  // namespace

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

std::vector<std::int16_t> frontCue() {
    return placeCue(kFrontCue);
}

std::vector<std::int16_t> bottomLeftCue() {
    return placeCue(kBottomLeftCue);
}

std::vector<std::int16_t> topLeftCue() {
    return placeCue(kTopLeftCue);
}

std::vector<std::int16_t> topRightCue() {
    return placeCue(kTopRightCue);
}

std::vector<std::int16_t> bottomRightCue() {
    return placeCue(kBottomRightCue);
}

}  // namespace vq::assets
