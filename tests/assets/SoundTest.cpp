#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "Music.h"

namespace vq::assets {
// Names a sound by its file in test reports.
void PrintTo(const Sound& sound, std::ostream* out) {
    *out << sound.design.file;
}
void PrintTo(const PlaceCue& cue, std::ostream* out) {
    *out << cue.sound.design.file;
}
}  // namespace vq::assets

// The generated sounds, as the build wrote them into VQ_ASSET_DIR: read back as a player would,
// then measured the way a musician would listen to them (length, level, beat, key, pitch, timbre).
namespace {

using vq::assets::CueTimbre;
using vq::assets::kPlaceCues;
using vq::assets::kSampleRate;
using vq::assets::kSounds;
using vq::assets::PlaceCue;
using vq::assets::Sound;
using vq::assets::TrackDesign;

constexpr double kRate = kSampleRate;
constexpr const char* kNoteNames[12] = {"C",  "C#", "D",  "Eb", "E",  "F",
                                        "F#", "G",  "Ab", "A",  "Bb", "B"};

std::string asset(const std::string& relative) {
    return std::string(VQ_ASSET_DIR) + "/" + relative;
}

// A RIFF WAVE file as it lies on disk.
struct Wave {
    std::string problem;  // empty when the file is a well-formed WAVE file
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    double seconds() const {
        const int frames = std::max(sampleRate * channels, 1);
        return static_cast<double>(samples.size()) / frames;
    }
};

std::uint32_t le32(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8U |
           static_cast<std::uint32_t>(b[at + 2]) << 16U |
           static_cast<std::uint32_t>(b[at + 3]) << 24U;
}

int le16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<int>(static_cast<unsigned>(b[at]) | static_cast<unsigned>(b[at + 1]) << 8U);
}

Wave parseWave(const std::vector<unsigned char>& bytes) {
    Wave w;
    auto tag = [&](std::size_t at) {
        return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                           bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    if (bytes.size() < 12 || tag(0) != "RIFF" || tag(8) != "WAVE") {
        w.problem = "no RIFF WAVE header";
        return w;
    }
    if (le32(bytes, 4) != bytes.size() - 8) {
        w.problem = "RIFF size does not match the file";
        return w;
    }
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = tag(at);
        const std::size_t size = le32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) {
            w.problem = "chunk '" + id + "' runs past the end of the file";
            return w;
        }
        if (id == "fmt " && size >= 16) {
            w.format = le16(bytes, body);
            w.channels = le16(bytes, body + 2);
            w.sampleRate = static_cast<int>(le32(bytes, body + 4));
            const auto byteRate = le32(bytes, body + 8);
            const int blockAlign = le16(bytes, body + 12);
            w.bitsPerSample = le16(bytes, body + 14);
            if (blockAlign != w.channels * w.bitsPerSample / 8 ||
                byteRate != static_cast<std::uint32_t>(w.sampleRate * blockAlign)) {
                w.problem = "inconsistent format chunk";
                return w;
            }
            haveFormat = true;
        } else if (id == "data" && haveFormat && w.bitsPerSample == 16) {
            for (std::size_t i = body; i + 1 < body + size; i += 2) {
                w.samples.push_back(static_cast<std::int16_t>(le16(bytes, i)));
            }
            haveData = true;
        }
        at = body + size + (size % 2);
    }
    if (!haveFormat || !haveData) {
        w.problem = "missing format or data chunk";
    }
    return w;
}

// Each file is read once for all the tests.
const Wave& wave(const TrackDesign& design) {
    static std::map<std::string, Wave> cache;
    auto it = cache.find(design.file);
    if (it == cache.end()) {
        std::ifstream in(asset(std::string("Sounds/") + design.file), std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
        it = cache.emplace(design.file, parseWave(bytes)).first;
    }
    return it->second;
}

double rms(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        sum += static_cast<double>(x[i]) * x[i];
    }
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double dbfs(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0);
}

std::size_t samplesIn(double seconds) {
    return static_cast<std::size_t>(seconds * kRate);
}

// Tempo: the beat is where the attacks of the music repeat. The attack strength is the rise of
// the (log) energy of the signal's slope from one 256-sample frame to the next; its
// autocorrelation peaks at the beat period (or a simple multiple of it).
double estimateBpm(const std::vector<std::int16_t>& x) {
    constexpr std::size_t kHop = 256;
    std::vector<double> energy;
    for (std::size_t from = 1; from + kHop <= x.size(); from += kHop) {
        double e = 0.0;
        for (std::size_t i = from; i < from + kHop; ++i) {
            const double d = static_cast<double>(x[i]) - x[i - 1];
            e += d * d;
        }
        energy.push_back(std::log(1.0 + e / kHop));
    }
    std::vector<double> onset(energy.size(), 0.0);
    for (std::size_t i = 1; i < energy.size(); ++i) {
        onset[i] = std::max(0.0, energy[i] - energy[i - 1]);
    }
    double mean = 0.0;
    for (double v : onset) {
        mean += v;
    }
    mean /= static_cast<double>(onset.size());
    for (double& v : onset) {
        v -= mean;
    }
    const double hopSeconds = kHop / kRate;
    const auto shortest = static_cast<std::size_t>(60.0 / 250.0 / hopSeconds);
    const auto longest = static_cast<std::size_t>(60.0 / 60.0 / hopSeconds) + 1;
    std::vector<double> r(longest + 2, 0.0);
    for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
        double sum = 0.0;
        for (std::size_t i = 0; i + lag < onset.size(); ++i) {
            sum += onset[i] * onset[i + lag];
        }
        r[lag] = sum / static_cast<double>(onset.size() - lag);
    }
    std::size_t best = shortest;
    for (std::size_t lag = shortest; lag <= longest; ++lag) {
        if (r[lag] > r[best]) {
            best = lag;
        }
    }
    // Between frames: the top of the parabola through the peak and its neighbours.
    const double a = r[best - 1];
    const double b = r[best];
    const double c = r[best + 1];
    const double shift = (a - 2.0 * b + c) != 0.0 ? 0.5 * (a - c) / (a - 2.0 * b + c) : 0.0;
    return 60.0 / ((static_cast<double>(best) + shift) * hopSeconds);
}

// Pitch-class energy: the music at a quarter of the sample rate, cut in Hann-windowed blocks of
// 0.37 s; in each block a Goertzel filter measures every semitone from E2 to B6.
std::array<double, 12> pitchClassProfile(const std::vector<std::int16_t>& x, std::size_t from,
                                         std::size_t to) {
    constexpr std::size_t kDecimation = 4;
    constexpr std::size_t kBlock = 4096;
    constexpr double kLowRate = kRate / kDecimation;
    std::vector<double> low;
    for (std::size_t i = from; i + kDecimation <= to; i += kDecimation) {
        double sum = 0.0;
        for (std::size_t j = 0; j < kDecimation; ++j) {
            sum += x[i + j];
        }
        low.push_back(sum / kDecimation);
    }
    std::vector<double> window(kBlock);
    for (std::size_t i = 0; i < kBlock; ++i) {
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) /
                                         static_cast<double>(kBlock - 1));
    }
    std::array<double, 12> profile{};
    std::vector<double> block(kBlock);
    for (std::size_t start = 0; start + kBlock <= low.size(); start += kBlock) {
        for (std::size_t i = 0; i < kBlock; ++i) {
            block[i] = low[start + i] * window[i];
        }
        for (int pitch = 40; pitch < 96; ++pitch) {
            const double f = 440.0 * std::pow(2.0, (pitch - 69) / 12.0);
            const double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * f / kLowRate);
            double s1 = 0.0;
            double s2 = 0.0;
            for (double v : block) {
                const double s0 = v + coeff * s1 - s2;
                s2 = s1;
                s1 = s0;
            }
            const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
            profile[static_cast<std::size_t>(pitch % 12)] += std::sqrt(std::max(power, 0.0));
        }
    }
    return profile;
}

struct Key {
    int tonic = 0;
    bool minor = false;
    std::string name() const {
        return std::string(kNoteNames[tonic]) + (minor ? " minor" : " major");
    }
};

// The key whose tonal hierarchy (Krumhansl and Kessler's probe-tone ratings) best correlates
// with the profile.
Key estimateKey(const std::array<double, 12>& profile) {
    constexpr std::array<double, 12> kMajor{6.35, 2.23, 3.48, 2.33, 4.38, 4.09,
                                            2.52, 5.19, 2.39, 3.66, 2.29, 2.88};
    constexpr std::array<double, 12> kMinor{6.33, 2.68, 3.52, 5.38, 2.60, 3.53,
                                            2.54, 4.75, 3.98, 2.69, 3.34, 3.17};
    auto correlation = [&](const std::array<double, 12>& model, int tonic) {
        double mx = 0.0;
        double my = 0.0;
        for (std::size_t i = 0; i < 12; ++i) {
            mx += profile[i] / 12.0;
            my += model[i] / 12.0;
        }
        double sxy = 0.0;
        double sxx = 0.0;
        double syy = 0.0;
        for (std::size_t i = 0; i < 12; ++i) {
            const double dx = profile[(i + static_cast<std::size_t>(tonic)) % 12] - mx;
            const double dy = model[i] - my;
            sxy += dx * dy;
            sxx += dx * dx;
            syy += dy * dy;
        }
        return sxy / std::sqrt(sxx * syy);
    };
    Key best;
    double bestScore = -2.0;
    for (int tonic = 0; tonic < 12; ++tonic) {
        for (bool minor : {false, true}) {
            const double score = correlation(minor ? kMinor : kMajor, tonic);
            if (score > bestScore) {
                bestScore = score;
                best = Key{tonic, minor};
            }
        }
    }
    return best;
}

std::string fileStem(const char* file) {
    std::string name;
    for (const char* c = file; *c != '.' && *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0) {
            name += *c;
        }
    }
    return name;
}

std::string soundName(const testing::TestParamInfo<Sound>& info) {
    return fileStem(info.param.design.file);
}

std::string cueName(const testing::TestParamInfo<PlaceCue>& info) {
    return fileStem(info.param.sound.design.file);
}

std::vector<Sound> cueSounds() {
    std::vector<Sound> out;
    for (const PlaceCue& cue : kPlaceCues) {
        out.push_back(cue.sound);
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Every sound the game ships: the music and the gunshot, and the cues of keyboard play.

class SoundFileTest : public testing::TestWithParam<Sound> {};

TEST_P(SoundFileTest, IsMonoSixteenBitPcmAtTheGamesRate) {
    const Wave& w = wave(GetParam().design);
    ASSERT_EQ(w.problem, "");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.sampleRate, kSampleRate);
    EXPECT_EQ(w.bitsPerSample, 16);
}

TEST_P(SoundFileTest, LastsAsLongAsDesigned) {
    const TrackDesign& d = GetParam().design;
    const Wave& w = wave(d);
    EXPECT_GE(w.seconds(), d.minSeconds);
    EXPECT_LE(w.seconds(), d.maxSeconds);
}

// The game plays the title tracks again from the top when they end, and a cue again as a
// reminder: both ends must be silent so that the restart does not click.
TEST_P(SoundFileTest, StartsAndEndsInSilence) {
    const Wave& w = wave(GetParam().design);
    ASSERT_GT(w.samples.size(), samplesIn(0.02));
    EXPECT_LE(std::abs(w.samples.front()), 16);
    EXPECT_LE(std::abs(w.samples.back()), 16);
    const std::size_t n = w.samples.size();
    EXPECT_LT(dbfs(rms(w.samples, n - samplesIn(0.01), n)), -40.0);
}

// The file the build wrote is exactly what the generator renders now, so every build and
// every machine ships the same sounds.
TEST_P(SoundFileTest, IsWhatTheGeneratorRenders) {
    const Wave& w = wave(GetParam().design);
    const std::vector<std::int16_t> rendered = GetParam().make();
    ASSERT_EQ(rendered.size(), w.samples.size());
    EXPECT_TRUE(rendered == w.samples);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundFileTest, testing::ValuesIn(kSounds), soundName);
INSTANTIATE_TEST_SUITE_P(Cue, SoundFileTest, testing::ValuesIn(cueSounds()), soundName);

// The music and the gunshot fill the game's sound: they are mastered close to full scale (the
// cues are held well below them, see PlaceCueTest).
class LoudSoundTest : public testing::TestWithParam<Sound> {};

TEST_P(LoudSoundTest, IsClearlyAudibleAndNeverClips) {
    const Wave& w = wave(GetParam().design);
    ASSERT_FALSE(w.samples.empty());
    const auto [low, high] = std::minmax_element(w.samples.begin(), w.samples.end());
    const double peak = std::max(-static_cast<double>(*low), static_cast<double>(*high));
    // A clipped sound is cut flat at (or just below) full scale; ours keep some headroom.
    EXPECT_LT(dbfs(peak), -0.5) << "peaks at full scale";
    EXPECT_GT(dbfs(peak), -3.0);
    EXPECT_GT(dbfs(rms(w.samples, 0, w.samples.size())), -30.0);
}

INSTANTIATE_TEST_SUITE_P(Sound, LoudSoundTest, testing::ValuesIn(kSounds), soundName);

// ---------------------------------------------------------------------------------------------
// The four title tunes.

std::vector<Sound> tunes() {
    std::vector<Sound> out;
    for (const Sound& s : kSounds) {
        if (s.design.bpm > 0.0) {
            out.push_back(s);
        }
    }
    return out;
}

class TuneTest : public testing::TestWithParam<Sound> {};

TEST_P(TuneTest, KeepsItsDesignedTempo) {
    const TrackDesign& d = GetParam().design;
    const double bpm = estimateBpm(wave(d).samples);
    bool matches = false;
    for (double multiple : {0.5, 1.0, 2.0}) {
        matches = matches || std::abs(bpm / (d.bpm * multiple) - 1.0) < 0.03;
    }
    EXPECT_TRUE(matches) << "heard " << bpm << " beats a minute, designed " << d.bpm;
}

TEST_P(TuneTest, IsInItsDesignedKey) {
    const TrackDesign& d = GetParam().design;
    const Wave& w = wave(d);
    const Key key = estimateKey(pitchClassProfile(w.samples, 0, w.samples.size()));
    const Key designed{d.tonicPitchClass, d.minor};
    EXPECT_EQ(key.name(), designed.name());
}

// A tune that loops must come home before it starts again: the last chord is the tonic's.
TEST_P(TuneTest, EndsOnItsTonicChord) {
    const TrackDesign& d = GetParam().design;
    const Wave& w = wave(d);
    const std::size_t n = w.samples.size();
    const auto profile = pitchClassProfile(w.samples, n - samplesIn(2.0), n);
    const auto strongest = static_cast<int>(
        std::distance(profile.begin(), std::max_element(profile.begin(), profile.end())));
    const int third = (d.tonicPitchClass + (d.minor ? 3 : 4)) % 12;
    const int fifth = (d.tonicPitchClass + 7) % 12;
    EXPECT_TRUE(strongest == d.tonicPitchClass || strongest == third || strongest == fifth)
        << "the ending leans on " << kNoteNames[strongest];
    const Key ending = estimateKey(profile);
    EXPECT_EQ(ending.tonic, d.tonicPitchClass) << "the ending sounds in " << ending.name();
}

INSTANTIATE_TEST_SUITE_P(Sound, TuneTest, testing::ValuesIn(tunes()), soundName);

// ---------------------------------------------------------------------------------------------
// The gunshot.

TEST(SoundGunshotTest, CracksAtOnceAndDiesAway) {
    const Wave& w = wave(vq::assets::kGunshotDesign);
    ASSERT_GT(w.samples.size(), samplesIn(0.2));
    const auto loudest = std::max_element(w.samples.begin(), w.samples.end(), [](auto a, auto b) {
        return std::abs(static_cast<int>(a)) < std::abs(static_cast<int>(b));
    });
    const auto at = static_cast<std::size_t>(std::distance(w.samples.begin(), loudest));
    EXPECT_LT(static_cast<double>(at) / kRate, 0.005);
    const double peak = dbfs(std::abs(static_cast<int>(*loudest)));
    EXPECT_GE(peak, -3.0);
    EXPECT_LE(peak, -1.0);
    const std::size_t n = w.samples.size();
    const double head = rms(w.samples, 0, samplesIn(0.05));
    const double tail = rms(w.samples, n - samplesIn(0.05), n);
    EXPECT_LT(dbfs(tail), dbfs(head) - 30.0);
}

// ---------------------------------------------------------------------------------------------
// The place cues of keyboard play by ear: a player who cannot see the street hears where a
// gangster appears and presses that place's key.

double peakOf(const std::vector<std::int16_t>& x) {
    double peak = 0.0;
    for (std::int16_t v : x) {
        peak = std::max(peak, std::abs(static_cast<double>(v)));
    }
    return peak;
}

// The RMS level of the loudest stretch of `seconds`: how loud a sound is at its loudest moment,
// where the RMS of a whole short file also counts the silence it dies into.
double loudestRms(const std::vector<std::int16_t>& x, double seconds) {
    const std::size_t n = std::min(samplesIn(seconds), x.size());
    double best = 0.0;
    for (std::size_t from = 0; from + n <= x.size(); from += 16) {
        best = std::max(best, rms(x, from, from + n));
    }
    return best;
}

double semitones(double from, double to) {
    return 12.0 * std::log2(to / from);
}

// The strength of `x[from, to)` at `hz`, through a Goertzel filter, in dB.
double levelAt(const std::vector<std::int16_t>& x, std::size_t from, std::size_t to, double hz) {
    const double coeff = 2.0 * std::cos(2.0 * std::numbers::pi * hz / kRate);
    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = from; i < to; ++i) {
        const double s0 = x[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 10.0 * std::log10(std::max(s1 * s1 + s2 * s2 - coeff * s1 * s2, 1e-9));
}

// A cue's spectrum over its whole length, every sixteenth of a semitone from 100 Hz to 8 kHz.
struct Spectrum {
    std::vector<double> hz;
    std::vector<double> db;

    // The strongest frequency: the pitch the ear follows.
    std::size_t dominant() const {
        return static_cast<std::size_t>(
            std::distance(db.begin(), std::max_element(db.begin(), db.end())));
    }
    // The strongest level within (`inside`) or beyond (!`inside`) `semis` semitones of `f`.
    double strongest(double f, double semis, bool inside) const {
        double best = -1e9;
        for (std::size_t i = 0; i < hz.size(); ++i) {
            if ((std::abs(semitones(f, hz[i])) <= semis) == inside) {
                best = std::max(best, db[i]);
            }
        }
        return best;
    }
};

const Spectrum& spectrum(const PlaceCue& cue) {
    static std::map<std::string, Spectrum> cache;
    auto it = cache.find(cue.sound.design.file);
    if (it == cache.end()) {
        const std::vector<std::int16_t>& x = wave(cue.sound.design).samples;
        Spectrum s;
        for (double f = 100.0; f < 8000.0; f *= std::pow(2.0, 1.0 / 192.0)) {
            s.hz.push_back(f);
            s.db.push_back(levelAt(x, 0, x.size(), f));
        }
        it = cache.emplace(cue.sound.design.file, std::move(s)).first;
    }
    return it->second;
}

double pitchOf(const PlaceCue& cue) {
    const Spectrum& s = spectrum(cue);
    return s.hz[s.dominant()];
}

class PlaceCueTest : public testing::TestWithParam<PlaceCue> {};

// Latency matters: the player hears the cue the moment the gangster appears, and the cue is at
// its loudest right there, with nothing later to wait for.
TEST_P(PlaceCueTest, SoundsAtOnce) {
    const std::vector<std::int16_t>& x = wave(GetParam().sound.design).samples;
    ASSERT_FALSE(x.empty());
    const double peak = peakOf(x);
    const auto audible = std::find_if(x.begin(), x.end(), [&](std::int16_t v) {
        return std::abs(static_cast<double>(v)) >= peak / 10.0;
    });
    const auto loudest = std::find_if(x.begin(), x.end(), [&](std::int16_t v) {
        return std::abs(static_cast<double>(v)) >= peak;
    });
    EXPECT_LE(static_cast<double>(std::distance(x.begin(), audible)) / kRate, 0.002)
        << "first heard at sample " << std::distance(x.begin(), audible);
    EXPECT_LE(static_cast<double>(std::distance(x.begin(), loudest)) / kRate, 0.005)
        << "loudest at sample " << std::distance(x.begin(), loudest);
}

// Clearly heard, but a cue must never hide the gunshot it warns of: it peaks well under the
// shot, and neither over its length nor at its loudest moment does it come near the shot's level.
TEST_P(PlaceCueTest, IsHeardWithoutHidingTheGunshot) {
    const std::vector<std::int16_t>& cue = wave(GetParam().sound.design).samples;
    const std::vector<std::int16_t>& shot = wave(vq::assets::kGunshotDesign).samples;
    ASSERT_FALSE(cue.empty());
    ASSERT_FALSE(shot.empty());
    EXPECT_NEAR(dbfs(peakOf(cue)), -6.0, 1.0);
    EXPECT_LE(dbfs(rms(cue, 0, cue.size())), dbfs(rms(shot, 0, shot.size())) - 6.0);
    EXPECT_LE(dbfs(loudestRms(cue, 0.02)), dbfs(loudestRms(shot, 0.02)) - 3.0);
}

// One clear tonal peak, at the pitch the cue was designed for: nothing else in its spectrum
// comes near it.
TEST_P(PlaceCueTest, RingsClearlyAtItsPitch) {
    const Spectrum& s = spectrum(GetParam());
    const double f = pitchOf(GetParam());
    EXPECT_NEAR(semitones(GetParam().hz, f), 0.0, 0.3) << "rings at " << f << " Hz";
    EXPECT_GE(s.db[s.dominant()] - s.strongest(f, 2.0, false), 6.0)
        << "a second peak comes near the one at " << f << " Hz";
}

INSTANTIATE_TEST_SUITE_P(Cue, PlaceCueTest, testing::ValuesIn(kPlaceCues), cueName);

// The keys go from left to right across the street, and so do the pitches, from low to high,
// every two places at least a major third apart and all where the ear is keenest.
TEST(PlaceCuesTest, RiseWithTheKeysAtLeastAMajorThirdApart) {
    for (const PlaceCue& cue : kPlaceCues) {
        EXPECT_GE(pitchOf(cue), 300.0) << cue.sound.design.file;
        EXPECT_LE(pitchOf(cue), 2500.0) << cue.sound.design.file;
    }
    for (const PlaceCue& low : kPlaceCues) {
        for (const PlaceCue& high : kPlaceCues) {
            if (low.key < high.key) {
                EXPECT_GE(semitones(pitchOf(low), pitchOf(high)), 4.0)
                    << "key " << low.key << " at " << pitchOf(low) << " Hz, key " << high.key
                    << " at " << pitchOf(high) << " Hz";
            }
        }
    }
}

// Every cue owns its pitch: no other cue has anything strong there (no partial, no ring), so
// that a listening program, or a player, cannot take one place for another.
TEST(PlaceCuesTest, EachOwnsItsPitch) {
    for (const PlaceCue& own : kPlaceCues) {
        const Spectrum& mine = spectrum(own);
        const double f = pitchOf(own);
        for (const PlaceCue& other : kPlaceCues) {
            if (other.key != own.key) {
                EXPECT_GE(mine.db[mine.dominant()] - spectrum(other).strongest(f, 0.25, true), 12.0)
                    << other.sound.design.file << " is strong at " << f << " Hz, the pitch of "
                    << own.sound.design.file;
            }
        }
    }
}

// How many blows a cue strikes: runs of 2-ms steps in which the sound grows by half again from
// step to step, loudly enough to be heard (within 20 dB of the cue's loudest step). A blow that
// falls across two steps is still one run.
int attacks(const std::vector<std::int16_t>& x) {
    const std::size_t step = samplesIn(0.002);
    std::vector<double> level;
    for (std::size_t from = 0; from + step <= x.size(); from += step) {
        level.push_back(rms(x, from, from + step));
    }
    const double loudest = *std::max_element(level.begin(), level.end());
    int count = 0;
    double before = 0.0;
    bool growing = false;
    bool counted = false;
    for (double l : level) {
        if (l > 1.5 * before) {
            counted = growing && counted;
            growing = true;
            if (!counted && l > loudest / 10.0) {
                ++count;
                counted = true;
            }
        } else {
            growing = false;
        }
        before = l;
    }
    return count;
}

// How long the cue's pitch rings: from its loudest 10 ms until it has died away by 20 dB.
double ringSeconds(const PlaceCue& cue) {
    const std::vector<std::int16_t>& x = wave(cue.sound.design).samples;
    const std::size_t window = samplesIn(0.01);
    const std::size_t hop = samplesIn(0.001);
    std::vector<double> level;
    for (std::size_t from = 0; from + window <= x.size(); from += hop) {
        level.push_back(levelAt(x, from, from + window, pitchOf(cue)));
    }
    const auto loudest = std::max_element(level.begin(), level.end());
    const auto gone =
        std::find_if(loudest, level.end(), [&](double l) { return l <= *loudest - 20.0; });
    return static_cast<double>(std::distance(loudest, gone) * static_cast<std::ptrdiff_t>(hop)) /
           kRate;
}

// How bright a cue is: the level of its slope (sample to sample) against its own level, in dB.
// High partials and the tick of a blow make a sound steep; a muffled one is smooth.
double brightnessDb(const PlaceCue& cue) {
    const std::vector<std::int16_t>& x = wave(cue.sound.design).samples;
    double slope = 0.0;
    double level = 0.0;
    for (std::size_t i = 1; i < x.size(); ++i) {
        const double d = static_cast<double>(x[i]) - x[i - 1];
        slope += d * d;
        level += static_cast<double>(x[i]) * x[i];
    }
    return 10.0 * std::log10(slope / level);
}

// What tells two timbres apart, even at one pitch: how many blows they strike, how long their
// pitch rings (one half again as long as the other) and how bright they are (by 6 dB).
constexpr double kLongerRing = 1.5;
constexpr double kBrighterDb = 6.0;

struct Timbre {
    int blows;
    double ringSeconds;
    double brightnessDb;
};

Timbre timbreOf(const PlaceCue& cue) {
    return {attacks(wave(cue.sound.design).samples), ringSeconds(cue), brightnessDb(cue)};
}

// The kind of place is heard in the timbre, so that a player on one ear or a mono speaker,
// who may miss a pitch, still tells a doorway from a window and from the alley: a door is
// knocked twice, a window's glass rings on after the blow, the alley's pop is muffled.
TEST(PlaceCuesTest, TimbreTellsTheKindOfPlace) {
    for (const PlaceCue& cue : kPlaceCues) {
        const Timbre heard = timbreOf(cue);
        EXPECT_EQ(heard.blows, cue.timbre == CueTimbre::Knock ? 2 : 1) << cue.sound.design.file;
        for (const PlaceCue& other : kPlaceCues) {
            if (other.timbre == cue.timbre) {
                continue;
            }
            if (cue.timbre == CueTimbre::Chime) {
                EXPECT_GE(heard.ringSeconds, kLongerRing * timbreOf(other).ringSeconds)
                    << cue.sound.design.file << " rings no longer than " << other.sound.design.file;
            }
            if (cue.timbre == CueTimbre::Pop) {
                EXPECT_LE(heard.brightnessDb, timbreOf(other).brightnessDb - kBrighterDb)
                    << cue.sound.design.file << " is as bright as " << other.sound.design.file;
            }
        }
    }
}

// Neighbouring keys have the closest pitches, so they are the places a player mixes up most
// easily: every two of them differ in timbre too.
TEST(PlaceCuesTest, NeighbouringKeysDifferInTimbre) {
    for (const PlaceCue& left : kPlaceCues) {
        for (const PlaceCue& right : kPlaceCues) {
            if (right.key != left.key + 1) {
                continue;
            }
            const Timbre a = timbreOf(left);
            const Timbre b = timbreOf(right);
            const double ring =
                std::max(a.ringSeconds, b.ringSeconds) / std::min(a.ringSeconds, b.ringSeconds);
            EXPECT_TRUE(a.blows != b.blows || ring >= kLongerRing ||
                        std::abs(a.brightnessDb - b.brightnessDb) >= kBrighterDb)
                << left.sound.design.file << " and " << right.sound.design.file
                << " sound alike: " << a.blows << " and " << b.blows << " blows, rings of "
                << a.ringSeconds << " and " << b.ringSeconds << " s, brightness " << a.brightnessDb
                << " and " << b.brightnessDb << " dB";
        }
    }
}

}  // namespace
