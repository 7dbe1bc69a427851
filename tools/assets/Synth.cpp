/*
 * Turns a score of notes into 16-bit samples. mix walks the notes in order: it converts each
 * note's beats to seconds with swing, nudges its timing and velocity by an amount seeded from the
 * note's position so every run comes out alike, and fills an Event. sound then hands the Event to
 * one synthesis model per voice family: decaying sine partials for the piano, a fed-back delay
 * line for plucked strings, wave tables for held voices, and noise and sine models for drums. The
 * summed notes get a room echo and gentle filtering. render then chains mix, the look-ahead limit
 * and master, which normalises, fades and converts to integers.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <numbers>
#include <utility>

namespace vq::assets::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// For c cents the exact factor is exp(c * kCent), and 1 + c * kCent is close to it for small c.
// For example, 100 cents gives 1.0595 exactly and 1.0578 by the linear form, which held uses.
constexpr double kCent = std::numbers::ln2 / 1200.0;  // a cent as a factor of e, for small bends

// Rounds to the nearest sample, and zero or negative durations give no samples at all.
std::size_t toSamples(double seconds) {
    return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::lround(seconds * kRate));
}

double secondsOf(std::size_t samples) {
    return static_cast<double>(samples) / kRate;
}

// Equal temperament with pitch 69 at 440 Hz: 81 gives 880 Hz, and 60 gives about 261.6 Hz, the
// middle-C reference the piano uses.
double frequency(int pitch) {
    return 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
}

// What the renderer knows about one note once it is placed in time.
struct Event {
    std::size_t gate = 0;  // samples the note is held
    double freq = 440.0;
    double velocity = 0.8;
    std::uint32_t seed = 1;
};

// Subtracts its own low-pass output from the input. Each instance keeps its filter state, so a
// separate one is needed for every signal it filters.
class Highpass {
public:
    explicit Highpass(double cutoff) : lp_(cutoff) {}
    double operator()(double x) { return x - lp_(x); }

private:
    Lowpass lp_;
};

// A resonant filter with low-pass and band-pass outputs (Chamberlin's state-variable form).
class StateVariable {
public:
    // f_ = 2 sin(pi fc / rate). Capping the cutoff at a sixth of the rate keeps f_ at most 1,
    // because sin(pi/6) = 0.5. A q of zero would make damp_ infinite.
    void tune(double cutoff, double q) {
        f_ = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, kRate / 6.0) / kRate);
        damp_ = 1.0 / q;
    }
    // Low is updated from the previous band value before high and band are formed. low() and
    // band() then return this sample's outputs, so they must be read after process.
    void process(double x) {
        low_ += f_ * band_;
        const double high = x - low_ - damp_ * band_;
        band_ += f_ * high;
    }
    double low() const { return low_; }
    double band() const { return band_; }

private:
    double f_ = 0.1;
    double damp_ = 1.0;
    double low_ = 0.0;
    double band_ = 0.0;
};

// A bank of decaying sines, amp * e^(-t/tau) * sin(2 pi freq t) each, rendered together with a
// two-term recursion per partial: cheap enough for the many partials of a piano.
class DampedSines {
public:
    // Partials at or above half the rate are dropped rather than aliased. r is the per-sample
    // decay factor. The recursion y[n] = 2r cos(w) y[n-1] - r^2 y[n-2], started from y0 = 0
    // (prev_) and y1 = amp r sin w (cur_), yields amp r^n sin(wn) exactly.
    void add(double freq, double amp, double tau) {
        if (freq >= kRate / 2.0) {
            return;
        }
        const double w = kTwoPi * freq / kRate;
        const double r = std::exp(-1.0 / (tau * kRate));
        c_.push_back(2.0 * r * std::cos(w));
        r2_.push_back(r * r);
        prev_.push_back(0.0);
        cur_.push_back(amp * r * std::sin(w));
    }
    // Adds the bank's sum to `out`, which starts at time zero.
    void renderInto(std::vector<double>& out) {
        // Output index 0 is skipped because every partial is zero there, so out[i] receives amp
        // r^i sin(wi). The state advances as it renders, so a second call would continue from
        // where the first stopped instead of restarting. The cost is partials times samples.
        const std::size_t n = c_.size();
        for (std::size_t i = 1; i < out.size(); ++i) {
            double sum = 0.0;
            for (std::size_t k = 0; k < n; ++k) {
                sum += cur_[k];
                const double next = c_[k] * cur_[k] - r2_[k] * prev_[k];
                prev_[k] = cur_[k];
                cur_[k] = next;
            }
            out[i] += sum;
        }
    }

private:
    std::vector<double> c_, r2_, prev_, cur_;
};

// ---------------------------------------------------------------------------------------------
// Piano: inharmonic partials that die away faster the higher they are, two strings a few cents
// apart for the honky-tonk shimmer, a felt knock at the start and dampers when the key is let go.

std::vector<double> piano(const Event& e, double spreadCents) {
    // The fundamental's decay scale: 3 s at middle C, longer for lower notes, kept within 0.3 to
    // 10 s. For example, at 523.2 Hz it is 3 * 0.5^0.65, about 1.91 s.
    const double t0 = std::clamp(3.0 * std::pow(261.6 / e.freq, 0.65), 0.3, 10.0);
    constexpr double kDamper = 0.045;
    // The note runs until the key's release plus six damper time constants (0.27 s), but never
    // longer than six t0.
    const std::size_t length = std::min(e.gate + toSamples(kDamper * 6.0), toSamples(6.0 * t0));
    std::vector<double> out(length, 0.0);
    // The spectral slope exponent: 1.05 at full velocity and 1.65 at zero, so each partial's
    // amplitude is k^-hardness.
    const double hardness = 1.05 + 0.6 * (1.0 - e.velocity);  // soft notes lose their top
    const double spread = spreadCents * kCent;
    DampedSines partials;
    for (int k = 1; k <= 12; ++k) {
        const double kd = k;
        // String stiffness stretches the partials sharp. At k = 12, sqrt(1 + 0.0504) makes the
        // partial about 2.5% above 12 times the fundamental.
        const double fk = kd * e.freq * std::sqrt(1.0 + 0.00035 * kd * kd);
        // fk only grows with k, so once one partial passes 9 kHz every later one would too.
        if (fk > 9000.0) {
            break;
        }
        double amp = std::pow(kd, -hardness);
        if (k % 7 == 0) {
            amp *= 0.25;  // the hammer strikes near a seventh of the string
        }
        // Higher partials die faster. For the first partial of middle C the divisor is 1 +
        // 261.6/4000, so tau is about 0.94 t0.
        const double tau = t0 / (1.0 + 0.35 * (kd - 1.0) + fk / 4000.0);
        // Only the lowest three partials are split into two strings, half the spread above and
        // half below, and the second string fades a little sooner.
        if (k <= 3) {
            partials.add(fk * (1.0 + spread / 2.0), amp * 0.5, tau);
            partials.add(fk * (1.0 - spread / 2.0), amp * 0.5, tau * 0.85);
        } else {
            partials.add(fk, amp, tau);
        }
    }
    partials.renderInto(out);
    Noise noise(e.seed);
    Lowpass felt(1500.0);
    // 15 ms of low-passed noise falling with a 3 ms time constant. It is added before the envelope
    // loop, so velocity scales it as well.
    const std::size_t knock = std::min(length, toSamples(0.015));
    for (std::size_t i = 0; i < knock; ++i) {
        out[i] += 0.25 * felt(noise.next()) * std::exp(-secondsOf(i) / 0.003);
    }
    // The envelope starts at 0.5 v^1.5, ramps in linearly over the first 1.5 ms, and after the
    // gate falls by damperStep each sample, a 45 ms time constant.
    const std::size_t attack = toSamples(0.0015);
    const double damperStep = std::exp(-1.0 / (kDamper * kRate));
    double env = 0.5 * std::pow(e.velocity, 1.5);
    for (std::size_t i = 0; i < length; ++i) {
        if (i > e.gate) {
            env *= damperStep;
        }
        out[i] *= i < attack ? env * secondsOf(i) / secondsOf(attack) : env;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Plucked strings (banjo, upright bass): a delay line one period long fed back through a gentle
// low-pass (Karplus and Strong's plucked string), tuned exactly with an all-pass.

struct PluckShape {
    double ring;      // seconds to die away by 60 dB
    double bright;    // cut-off of the pluck in Hz at full velocity
    double position;  // where the string is plucked, as a share of its length
    double release;   // damping time once the note ends, seconds
    double triangle;  // share of a finger-shaped (triangle) pluck against a noisy pick
    double twang;     // how much of the low end the body leaves out (0..1)
    double loudness;
};

constexpr PluckShape kBanjo{0.9, 5000.0, 0.13, 0.04, 0.0, 0.4, 4.0};
constexpr PluckShape kStringBass{1.6, 900.0, 0.22, 0.07, 0.85, 0.0, 1.2};

std::vector<double> pluck(const Event& e, const PluckShape& s) {
    // The loop's delay is len samples, plus half a sample from the two-point average, plus frac
    // from the all-pass. Together these make up one full period.
    const double period = kRate / e.freq;
    auto len = static_cast<std::size_t>(period - 0.5);
    double frac = period - 0.5 - static_cast<double>(len);
    // Keeps frac between 0.1 and 1.1 so the all-pass coefficient stays well below 1. For example,
    // a period of 100.55 first gives len 100 and frac 0.05. It then becomes len 99 and frac 1.05,
    // so apc is about -0.024.
    if (frac < 0.1 && len > 2) {
        --len;
        frac += 1.0;
    }
    const double apc = (1.0 - frac) / (1.0 + frac);

    std::vector<double> line(len);
    Noise noise(e.seed);
    Lowpass pick(s.bright * (0.35 + 0.65 * e.velocity));
    // The finger pluck is a triangle that rises over the first 30% of the line and falls over the
    // rest. triangle blends it with low-passed noise.
    const double peakAt = 0.3 * static_cast<double>(len);
    for (std::size_t i = 0; i < len; ++i) {
        const double x = static_cast<double>(i);
        const double tri =
            x < peakAt ? x / peakAt
                       : (static_cast<double>(len) - x) / (static_cast<double>(len) - peakAt);
        line[i] = pick(s.triangle * tri + (1.0 - s.triangle) * noise.next());
    }
    // Subtracts a copy delayed by the pluck position, as a pluck at that point on the string does.
    // The copy raw is needed because an in-place subtraction would read values already changed.
    const auto at = static_cast<std::size_t>(s.position * static_cast<double>(len));
    if (at > 0) {
        const std::vector<double> raw = line;
        for (std::size_t i = 0; i < len; ++i) {
            line[i] = raw[i] - raw[(i + len - at) % len];
        }
    }
    // Removes the line's DC offset and scales its peak to 1. largest starts just above zero so an
    // all-zero line does not divide by zero.
    double mean = 0.0;
    double largest = 1e-9;
    for (double v : line) {
        mean += v;
    }
    mean /= static_cast<double>(len);
    for (double& v : line) {
        v -= mean;
        largest = std::max(largest, std::abs(v));
    }
    for (double& v : line) {
        v /= largest;
    }

    // The gain per trip round the loop, chosen so that after ring seconds (freq * ring periods)
    // the level is down by 60 dB. For example, the banjo at 200 Hz makes 180 trips, giving a loss
    // of about 0.962.
    const double loss = std::pow(0.001, 1.0 / (e.freq * s.ring));
    // The note lasts until the gate plus seven release constants, but never longer than ring.
    const std::size_t length = std::min(e.gate + toSamples(s.release * 7.0), toSamples(s.ring));
    std::vector<double> out(length);
    double last = 0.0;
    double apIn = 0.0;
    double apOut = 0.0;
    double prevY = 0.0;
    std::size_t pos = 0;
    const double releaseStep = std::exp(-1.0 / (s.release * kRate));
    double env = s.loudness * std::pow(e.velocity, 1.3);
    for (std::size_t i = 0; i < length; ++i) {
        // Each step reads the oldest sample and averages it with the previous one, which darkens
        // the tone every period. It then applies the loss and the first-order all-pass and writes
        // the result back. The output is the unfiltered value that was read.
        const double y = line[pos];
        const double avg = 0.5 * (y + last) * loss;
        last = y;
        const double ap = apc * avg + apIn - apc * apOut;
        apIn = avg;
        apOut = ap;
        line[pos] = ap;
        if (++pos == len) {
            pos = 0;
        }
        if (i > e.gate) {
            env *= releaseStep;
        }
        // Subtracting a share of the previous sample is a first difference that thins the low end.
        // It applies to the banjo (0.4) and not the bass (0).
        out[i] = (y - s.twang * prevY) * env;
        prevY = y;
    }
    // A few samples of fade-in so that the pluck starts from silence.
    const std::size_t attack = std::min(length, toSamples(0.001));
    for (std::size_t i = 0; i < attack; ++i) {
        out[i] *= secondsOf(i) / secondsOf(attack);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Held voices (reeds, brass, bow): a harmonic recipe read from a wave table, with an envelope,
// vibrato, a scoop up into accented notes, breath noise and a filter that may open on each note.

class Wavetable {
public:
    static constexpr std::size_t kSize = 2048;

    // Sums the first count harmonics, or fewer if the recipe is shorter, and normalises the peak
    // to 1. The extra point at kSize repeats index 0 so interpolation from the last entry wraps.
    Wavetable(const std::vector<double>& harmonics, std::size_t count) : values_(kSize + 1, 0.0) {
        for (std::size_t k = 1; k <= count && k <= harmonics.size(); ++k) {
            const double a = harmonics[k - 1];
            for (std::size_t i = 0; i < kSize; ++i) {
                values_[i] +=
                    a * std::sin(kTwoPi * static_cast<double>(k * i) / static_cast<double>(kSize));
            }
        }
        double largest = 1e-9;
        for (double v : values_) {
            largest = std::max(largest, std::abs(v));
        }
        for (double& v : values_) {
            v /= largest;
        }
        values_[kSize] = values_[0];
    }

    // Expects a phase in [0, 1). Clamping i to kSize - 1 means a phase of exactly 1.0 still
    // interpolates against the guard point instead of reading past the end.
    double at(double phase) const {
        const double x = phase * static_cast<double>(kSize);
        const auto i = std::min(static_cast<std::size_t>(x), kSize - 1);
        const double f = x - static_cast<double>(i);
        return values_[i] + f * (values_[i + 1] - values_[i]);
    }

private:
    std::vector<double> values_;
};

struct Timbre {
    std::vector<double> harmonics;  // amplitudes of the first, second, ... harmonic
    double attack = 0.0, decay = 0.0, sustain = 0.0, release = 0.0;  // seconds; level
    double vibratoRate = 0.0, vibratoCents = 0.0, vibratoDelay = 0.0;
    double scoopCents = 0.0, scoopSeconds = 0.01;  // an accented note starts this far flat
    double breath = 0.0;                           // noise of the breath or the bow
    double reedSpreadCents = 0.0;  // a second reed this far above the first; 0 for one
    double cutoff = 0.0, cutoffOpen = 0.0, openSeconds = 0.0, q = 1.0;  // the filter opens
    double lowMix = 1.0, bandMix = 0.0;  // how much of its low- and band-pass outputs sound
    double loudness = 1.0;
};

// Harmonic k has amplitude k^-tilt, so a tilt of 1 gives a sawtooth's 1/k spectrum and larger
// tilts darken it.
std::vector<double> sawtooth(std::size_t count, double tilt) {
    std::vector<double> h(count);
    for (std::size_t k = 1; k <= count; ++k) {
        h[k - 1] = std::pow(static_cast<double>(k), -tilt);
    }
    return h;
}

// The recipes are function-local statics built on first use. Any voice not listed, Violin
// included, gets the violin recipe.
const Timbre& timbre(Voice voice) {
    static const Timbre tuba{.harmonics = {1.0, 0.55, 0.3, 0.18, 0.1, 0.06, 0.035, 0.02},
                             .attack = 0.035,
                             .decay = 0.15,
                             .sustain = 0.75,
                             .release = 0.07,
                             .scoopCents = 25.0,
                             .scoopSeconds = 0.03,
                             .breath = 0.01,
                             .cutoff = 250.0,
                             .cutoffOpen = 900.0,
                             .openSeconds = 0.05,
                             .q = 0.8,
                             .loudness = 0.62};
    static const Timbre clarinet{
        .harmonics = {1.0, 0.04, 0.6, 0.05, 0.38, 0.04, 0.25, 0.03, 0.16, 0.02, 0.1, 0.015, 0.06},
        .attack = 0.04,
        .decay = 0.2,
        .sustain = 0.85,
        .release = 0.07,
        .vibratoRate = 5.6,
        .vibratoCents = 16.0,
        .vibratoDelay = 0.12,
        .scoopCents = 45.0,
        .scoopSeconds = 0.05,
        .breath = 0.05,
        .cutoff = 2200.0,
        .cutoffOpen = 5000.0,
        .openSeconds = 0.06,
        .q = 0.9,
        .loudness = 0.55};
    static const Timbre trumpet{.harmonics = sawtooth(24, 1.0),
                                .attack = 0.02,
                                .decay = 0.15,
                                .sustain = 0.7,
                                .release = 0.06,
                                .vibratoRate = 5.2,
                                .vibratoCents = 10.0,
                                .vibratoDelay = 0.15,
                                .scoopCents = 35.0,
                                .scoopSeconds = 0.04,
                                .breath = 0.015,
                                .cutoff = 500.0,
                                .cutoffOpen = 1700.0,
                                .openSeconds = 0.09,
                                .q = 3.5,
                                .lowMix = 0.15,
                                .bandMix = 1.0,
                                .loudness = 0.6};
    static const Timbre bandoneon{
        .harmonics = {1.0, 0.7, 0.55, 0.45, 0.35, 0.3, 0.22, 0.18, 0.14, 0.1, 0.08, 0.06},
        .attack = 0.03,
        .decay = 0.2,
        .sustain = 0.8,
        .release = 0.05,
        .breath = 0.01,
        .reedSpreadCents = 7.0,
        .cutoff = 1600.0,
        .cutoffOpen = 3200.0,
        .openSeconds = 0.04,
        .q = 0.9,
        .loudness = 1.05};
    static const Timbre violin{.harmonics = sawtooth(20, 1.1),
                               .attack = 0.09,
                               .decay = 0.3,
                               .sustain = 0.85,
                               .release = 0.12,
                               .vibratoRate = 6.0,
                               .vibratoCents = 18.0,
                               .vibratoDelay = 0.15,
                               .scoopCents = 15.0,
                               .scoopSeconds = 0.06,
                               .breath = 0.02,
                               .cutoff = 2600.0,
                               .cutoffOpen = 4500.0,
                               .openSeconds = 0.1,
                               .q = 1.4,
                               .loudness = 0.55};
    switch (voice) {
        case Voice::Tuba:
            return tuba;
        case Voice::Clarinet:
            return clarinet;
        case Voice::MutedTrumpet:
            return trumpet;
        case Voice::Bandoneon:
            return bandoneon;
        default:
            return violin;
    }
}

// Wave tables by voice and number of harmonics, built once per rendering.
class Tables {
public:
    // Builds a table the first time a voice and harmonic count are asked for, then reuses it. A
    // std::map does not move its elements on insertion, so returned references stay valid for as
    // long as the Tables lives.
    const Wavetable& get(Voice voice, std::size_t count) {
        const auto key = std::make_pair(static_cast<int>(voice), count);
        auto it = tables_.find(key);
        if (it == tables_.end()) {
            it = tables_.emplace(key, Wavetable(timbre(voice).harmonics, count)).first;
        }
        return it->second;
    }

private:
    std::map<std::pair<int, std::size_t>, Wavetable> tables_;
};

std::vector<double> held(const Event& e, Voice voice, Tables& tables) {
    const Timbre& t = timbre(voice);
    // Limits the harmonics so the top one stays near or below 16 kHz, with at least one. For
    // example, a 1000 Hz note gets 16 harmonics, while a 440 Hz trumpet asks for 36 and is held to
    // its 24.
    const auto count =
        std::clamp(static_cast<std::size_t>(16000.0 / e.freq), std::size_t{1}, t.harmonics.size());
    const Wavetable& table = tables.get(voice, count);
    // The note lasts until the gate plus seven release time constants.
    const std::size_t length = e.gate + toSamples(t.release * 7.0);
    std::vector<double> out(length);
    const double releaseStep = std::exp(-1.0 / (t.release * kRate));
    const double spread = std::exp(t.reedSpreadCents * kCent);
    // Only notes above velocity 0.86 count as accented and scoop the full amount, while others
    // scoop 30% of it.
    const double scoop = e.velocity > 0.86 ? t.scoopCents : t.scoopCents * 0.3;
    const double loud = t.loudness * (0.35 + 0.65 * e.velocity);
    Noise noise(e.seed);
    Lowpass breathTone(3500.0);
    StateVariable filter;
    const double decayStep = std::exp(-1.0 / (t.decay * kRate));
    const double scoopStep = std::exp(-1.0 / (t.scoopSeconds * kRate));
    // The vibrato's sine as a turning pointer: (vibCos, vibSin) rotates by one step a sample.
    const double vibStepCos = std::cos(kTwoPi * t.vibratoRate / kRate);
    const double vibStepSin = std::sin(kTwoPi * t.vibratoRate / kRate);
    double vibCos = 1.0;
    double vibSin = 0.0;
    double phaseA = 0.0;
    // The second reed starts at a different phase from the first.
    double phaseB = 0.37;
    double env = 0.0;
    double decaying = 1.0;
    double bendIn = -scoop;
    for (std::size_t i = 0; i < length; ++i) {
        const double time = secondsOf(i);
        // Inside the gate the envelope ramps linearly to 1 over attack, then decays exponentially
        // toward the sustain level. After the gate it falls exponentially from wherever it stood,
        // even partway through the attack.
        if (i < e.gate) {
            if (time < t.attack) {
                env = time / t.attack;
            } else {
                env = t.sustain + (1.0 - t.sustain) * decaying;
                decaying *= decayStep;
            }
        } else {
            env *= releaseStep;
        }
        // The pitch starts scoop cents flat and approaches true pitch with the scoopSeconds time
        // constant.
        double bend = bendIn;
        bendIn *= scoopStep;
        // Rotating the (cos, sin) pair by a fixed angle gives the next vibrato sample without
        // calling sin each sample.
        const double c = vibCos * vibStepCos - vibSin * vibStepSin;
        vibSin = vibSin * vibStepCos + vibCos * vibStepSin;
        vibCos = c;
        if (t.vibratoCents > 0.0 && time > t.vibratoDelay) {
            // Vibrato depth grows linearly from zero to full over the 0.25 s after the delay.
            const double depth = std::min(1.0, (time - t.vibratoDelay) / 0.25) * t.vibratoCents;
            bend += depth * vibSin;
        }
        const double step = e.freq * (1.0 + bend * kCent) / kRate;
        phaseA += step;
        phaseA -= std::floor(phaseA);
        double s = table.at(phaseA);
        if (t.reedSpreadCents > 0.0) {
            phaseB += step * spread;
            phaseB -= std::floor(phaseB);
            s = 0.5 * (s + table.at(phaseB));
        }
        s += t.breath * breathTone(noise.next()) * 4.0;
        // The cutoff is retuned only every 16 samples. It opens from cutoff toward cutoffOpen with
        // the openSeconds time constant and is scaled by 0.7 to 1.0 with velocity. For example, a
        // full-velocity tuba at 0.05 s has open = 0.632, giving about 661 Hz.
        if (i % 16 == 0) {
            const double open = 1.0 - std::exp(-time / t.openSeconds);
            const double cutoff =
                (t.cutoff + (t.cutoffOpen - t.cutoff) * open) * (0.7 + 0.3 * e.velocity);
            filter.tune(cutoff, t.q);
        }
        filter.process(s);
        // lowMix and bandMix choose the filter's character. The trumpet takes mostly band-pass,
        // while the others take low-pass only.
        out[i] = (t.lowMix * filter.low() + t.bandMix * filter.band()) * env * loud;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// The drum kit.

std::vector<double> kick(const Event& e) {
    // The drum lasts 0.4 s whatever the gate. The sine's pitch falls from 127 Hz toward 52 Hz with
    // a 20 ms constant, its body decays over 200 ms, and a felt-noise beater dies in 4 ms.
    const std::size_t length = toSamples(0.4);
    std::vector<double> out(length);
    Noise noise(e.seed);
    Lowpass felt(900.0);
    double phase = 0.0;
    double sweep = 75.0;
    double body = 1.0;
    double beater = 0.8;
    const double sweepStep = std::exp(-1.0 / (0.02 * kRate));
    const double bodyStep = std::exp(-1.0 / (0.2 * kRate));
    const double beaterStep = std::exp(-1.0 / (0.004 * kRate));
    for (std::size_t i = 0; i < length; ++i) {
        phase += (52.0 + sweep) / kRate;
        const double tone = std::sin(kTwoPi * phase) * body * std::min(1.0, secondsOf(i) / 0.0015);
        out[i] = e.velocity * (tone + felt(noise.next()) * beater);
        sweep *= sweepStep;
        body *= bodyStep;
        beater *= beaterStep;
    }
    return out;
}

std::vector<double> snare(const Event& e) {
    const std::size_t length = toSamples(0.35);
    std::vector<double> out(length, 0.0);
    // The shell modes are rendered into out first. The loop below then adds wire noise,
    // band-limited between the two filters, and scales the total in place by velocity and a 0.7 ms
    // ramp.
    DampedSines shell;  // the drum's own two lowest modes
    shell.add(185.0, 0.5, 0.05);
    shell.add(330.0, 0.25, 0.03);
    shell.renderInto(out);
    Noise noise(e.seed);
    Highpass thin(1500.0);
    Lowpass dull(7000.0);
    const double wiresStep = std::exp(-1.0 / (0.09 * kRate));
    double wires = 0.9;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = secondsOf(i);
        out[i] =
            e.velocity * (out[i] + wires * dull(thin(noise.next()))) * std::min(1.0, t / 0.0007);
        wires *= wiresStep;
    }
    return out;
}

std::vector<double> brush(const Event& e, bool sweep) {
    // The sweep lasts exactly the gate, shaped as a sin^2 hump that peaks halfway. The gate is at
    // least one sample, so held is never zero. A tap instead lasts 0.3 s, with a 3 ms rise and a
    // 70 ms decay.
    const double held = secondsOf(e.gate);
    const std::size_t length = sweep ? e.gate : toSamples(0.3);
    std::vector<double> out(length);
    Noise noise(e.seed);
    Highpass thin(sweep ? 2500.0 : 1800.0);
    Lowpass dull(sweep ? 9000.0 : 8000.0);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = secondsOf(i);
        double env = 0.0;
        if (sweep) {
            const double s = std::sin(std::numbers::pi * t / held);
            env = 0.35 * s * s;
        } else {
            env = std::min(1.0, t / 0.003) * std::exp(-t / 0.07);
        }
        out[i] = e.velocity * env * dull(thin(noise.next())) * 1.6;
    }
    return out;
}

// Cymbals: six square waves at unrelated pitches with some noise, thinned to their top.
std::vector<double> metal(const Event& e, double ring) {
    constexpr std::array<double, 6> kPartials{330.0, 443.0, 560.0, 684.0, 842.0, 1031.0};
    constexpr double kChoke = 0.03;
    // Rings for up to six ring constants but is choked seven 30 ms constants after the gate,
    // whichever comes first.
    const std::size_t length = std::min(toSamples(ring * 6.0), e.gate + toSamples(kChoke * 7.0));
    std::vector<double> out(length);
    std::array<double, 6> phase{};
    Noise noise(e.seed);
    Highpass thin1(5500.0);
    // Two high-passes in series cut the low end more steeply than one.
    Highpass thin2(5500.0);
    const double ringStep = std::exp(-1.0 / (ring * kRate));
    const double chokeStep = std::exp(-1.0 / (kChoke * kRate));
    double ringing = 1.0;
    double choke = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = secondsOf(i);
        double sq = 0.0;
        for (std::size_t k = 0; k < kPartials.size(); ++k) {
            phase[k] += kPartials[k] / kRate;
            phase[k] -= std::floor(phase[k]);
            // Each square wave contributes +1 or -1, so sq / 6 stays within [-1, 1].
            sq += phase[k] < 0.5 ? 1.0 : -1.0;
        }
        if (i > e.gate) {
            choke *= chokeStep;
        }
        out[i] = 2.2 * e.velocity * std::min(1.0, t / 0.0005) * ringing * choke *
                 thin2(thin1(sq / 6.0 + 0.6 * noise.next()));
        ringing *= ringStep;
    }
    return out;
}

std::vector<double> woodblock(const Event& e) {
    const std::size_t length = toSamples(0.2);
    std::vector<double> out(length, 0.0);
    DampedSines modes;
    // Two modes at the pitch and 2.61 times it, the upper one dying faster, plus a click of noise
    // with a 0.8 ms decay.
    modes.add(e.freq, 1.0, 0.03);
    modes.add(e.freq * 2.61, 0.4, 0.012);
    modes.renderInto(out);
    Noise noise(e.seed);
    for (std::size_t i = 0; i < length; ++i) {
        out[i] =
            0.5 * e.velocity * (out[i] + 0.3 * noise.next() * std::exp(-secondsOf(i) / 0.0008));
    }
    return out;
}

std::vector<double> sound(Voice voice, const Event& e, const Score& score, Tables& tables) {
    switch (voice) {
        case Voice::Piano:
            return piano(e, score.honkyTonk);
        case Voice::Banjo:
            return pluck(e, kBanjo);
        case Voice::StringBass:
            return pluck(e, kStringBass);
        case Voice::Tuba:
        case Voice::Clarinet:
        case Voice::MutedTrumpet:
        case Voice::Bandoneon:
        case Voice::Violin:
            return held(e, voice, tables);
        case Voice::Kick:
            return kick(e);
        case Voice::Snare:
            return snare(e);
        case Voice::BrushTap:
            return brush(e, false);
        case Voice::BrushSweep:
            return brush(e, true);
        case Voice::HiHat:
            return metal(e, 0.06);
        case Voice::Cymbal:
            return metal(e, 0.7);
        case Voice::Woodblock:
            return woodblock(e);
        // Count gives an empty sound, and mix then adds nothing for that note.
        case Voice::Count:
            break;
    }
    return {};
}

bool isDrum(Voice voice) {
    // Treats Kick and every voice after it in the enumeration as a drum.
    return voice >= Voice::Kick;
}

}  // namespace

Score::Score() {
    // Every voice starts at full level.
    level.fill(1.0);
}

// Only an exact off-beat (fraction 0.5 within 1e-9) is moved to the swing fraction, and other
// fractions stay straight. For example, with swing 0.6 at 120 bpm, beat 2.5 lands at 2.6 * 0.5 =
// 1.3 s.
double Score::seconds(double beat) const {
    const double whole = std::floor(beat);
    double frac = beat - whole;
    if (std::abs(frac - 0.5) < 1e-9) {
        frac = swing;
    }
    return (whole + frac) * 60.0 / bpm;
}

std::vector<double> mix(const Score& score) {
    // Room for the lead-in, the whole score and the tail. Sound running past this is cut off.
    const std::size_t total =
        toSamples(score.leadInSeconds + score.seconds(score.endBeat) + score.tailSeconds);
    std::vector<double> out(total, 0.0);
    Tables tables;
    // Counting from 1 gives each note its own seed for humanising and for its voice's noise.
    std::uint32_t index = 0;
    for (const Note& note : score.notes) {
        ++index;
        // Players are not machines: each note comes a little early or late, a little louder
        // or softer, the same way on every run.
        Noise human(index * 2654435761U + 17U);
        // Drums shift by a smaller factor (1.5 ms) than other voices (4 ms), and a note never
        // starts before time zero.
        const double jitter = (isDrum(note.voice) ? 0.0015 : 0.004) * human.next();
        const double start = std::max(0.0, score.leadInSeconds + score.seconds(note.beat) + jitter);
        // The length is measured through seconds, so swing stretches or shortens off-beat notes
        // too.
        const double length = score.seconds(note.beat + note.beats) - score.seconds(note.beat);
        Event e;
        // held is the share of the written length that the note sounds, with a minimum of one
        // sample.
        e.gate = std::max<std::size_t>(toSamples(length * note.held), 1);
        e.freq = frequency(note.pitch);
        // Varies velocity by a factor of 0.05 times the noise draw, kept between 0.02 and 1.
        e.velocity = std::clamp(note.velocity * (1.0 + 0.05 * human.next()), 0.02, 1.0);
        e.seed = index * 747796405U + 2891336453U;
        const std::vector<double> s = sound(note.voice, e, score, tables);
        const double level = score.level[static_cast<std::size_t>(note.voice)];
        const std::size_t from = toSamples(start);
        for (std::size_t i = 0; i < s.size() && from + i < total; ++i) {
            out[from + i] += level * s[i];
        }
    }
    // Adds the room before the final filters, at the score's wet level and the standard size.
    addRoom(out, score.room, 1.0);
    // The warmth of an old record: no rumble, a softened top.
    Highpass rumble(30.0);
    Lowpass air(11000.0);
    for (double& v : out) {
        v = air(rumble(v));
    }
    return out;
}

// Delays the signal by 8 ms times size, runs it through four parallel feedback combs (each summed
// at a quarter), then through two all-passes in series. The result is added to the signal times
// wet. A wet of zero or less, or an empty signal, leaves it unchanged.
void addRoom(std::vector<double>& signal, double wet, double size) {
    if (wet <= 0.0 || signal.empty()) {
        return;
    }
    constexpr std::array<double, 4> kCombs{0.0297, 0.0371, 0.0411, 0.0437};
    constexpr std::array<double, 2> kAllpasses{0.0050, 0.0017};
    constexpr double kFeedback = 0.78;
    constexpr double kDamping = 0.3;
    constexpr double kAllpassGain = 0.65;
    const std::size_t predelay = toSamples(0.008 * size);
    std::vector<double> echo(signal.size(), 0.0);
    for (double delay : kCombs) {
        // size scales every delay, and each line keeps at least one sample.
        std::vector<double> line(std::max<std::size_t>(toSamples(delay * size), 1), 0.0);
        std::size_t pos = 0;
        double store = 0.0;
        for (std::size_t i = 0; i < signal.size(); ++i) {
            const double in = i >= predelay ? signal[i - predelay] : 0.0;
            const double y = line[pos];
            // A one-pole low-pass inside the feedback, so each trip round the comb loses some top
            // and the echo darkens as it fades.
            store = y * (1.0 - kDamping) + store * kDamping;
            line[pos] = in + store * kFeedback;
            if (++pos == line.size()) {
                pos = 0;
            }
            echo[i] += y * 0.25;
        }
    }
    for (double delay : kAllpasses) {
        std::vector<double> line(std::max<std::size_t>(toSamples(delay * size), 1), 0.0);
        std::size_t pos = 0;
        for (double& v : echo) {
            const double buffered = line[pos];
            // A Schroeder all-pass: it smears the comb echoes in time without colouring their
            // spectrum.
            const double y = -v * kAllpassGain + buffered;
            line[pos] = v + buffered * kAllpassGain;
            if (++pos == line.size()) {
                pos = 0;
            }
            v = y;
        }
    }
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] += wet * echo[i];
    }
}

// Scales the largest magnitude to peak times 32767, and a silent signal gives all zeros.
// Raised-cosine fades run from zero at the first sample and down to zero at the last. Clamping to
// +/-32766 guards against rounding past full scale.
std::vector<std::int16_t> master(const std::vector<double>& signal, double peak,
                                 double fadeInSeconds, double fadeOutSeconds) {
    double largest = 0.0;
    for (double v : signal) {
        largest = std::max(largest, std::abs(v));
    }
    const double scale = largest > 0.0 ? peak * 32767.0 / largest : 0.0;
    const std::size_t n = signal.size();
    const std::size_t fadeIn = toSamples(fadeInSeconds);
    const std::size_t fadeOut = toSamples(fadeOutSeconds);
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        double gain = scale;
        if (i < fadeIn) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * secondsOf(i) / secondsOf(fadeIn));
        }
        const std::size_t left = n - 1 - i;
        if (left < fadeOut) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * secondsOf(left) / secondsOf(fadeOut));
        }
        const double v = std::clamp(std::round(signal[i] * gain), -32766.0, 32766.0);
        out[i] = static_cast<std::int16_t>(v);
    }
    return out;
}

std::vector<double> limit(const std::vector<double>& signal, double crest) {
    const std::size_t n = signal.size();
    double energy = 0.0;
    for (double v : signal) {
        energy += v * v;
    }
    // The threshold is crest times the signal's RMS level. A silent or empty signal returns an
    // unchanged copy.
    const double threshold =
        crest * std::sqrt(energy / static_cast<double>(std::max<std::size_t>(n, 1)));
    if (threshold <= 0.0) {
        return signal;
    }
    // The largest magnitude over the next few milliseconds, so that the gain is down before a
    // peak arrives.
    const std::size_t ahead = toSamples(0.002);
    std::vector<double> coming(n, 0.0);
    std::deque<std::size_t> window;
    // Runs backwards keeping a deque of indices whose magnitudes fall from front to back. Its
    // front is therefore the largest sample from j to j + ahead.
    for (std::size_t j = n; j-- > 0;) {
        while (!window.empty() && std::abs(signal[window.back()]) <= std::abs(signal[j])) {
            window.pop_back();
        }
        window.push_back(j);
        while (window.front() > j + ahead) {
            window.pop_front();
        }
        coming[j] = std::abs(signal[window.front()]);
    }
    const double release = std::exp(-1.0 / (0.08 * kRate));
    const double attack = std::exp(-1.0 / (0.0005 * kRate));
    std::vector<double> out(n);
    double held = 0.0;
    double gain = 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The peak estimate follows rising peaks at once and lets falling ones go with an 80 ms
        // release. The gain moves toward threshold / peak quickly (0.5 ms) when it must drop and
        // slowly (80 ms) when it may rise.
        held = std::max(coming[i], held * release);
        const double target = held > threshold ? threshold / held : 1.0;
        gain =
            target < gain ? target + (gain - target) * attack : target + (gain - target) * release;
        out[i] = signal[i] * gain;
    }
    return out;
}

std::vector<std::int16_t> render(const Score& score) {
    // Limits peaks to about five times the RMS, about 14 dB, then normalises to 89% of full scale
    // with a 4 ms fade-in and a 60 ms fade-out.
    return master(limit(mix(score), 5.0), 0.89, 0.004, 0.06);
}

}  // namespace vq::assets::synth
