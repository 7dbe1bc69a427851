#pragma once

// A small synthesizer for the game's music: a 1920s dance band of our own, rendered note by note
// into mono samples. Everything is deterministic: the same score gives the same samples on every
// run (the noise comes from fixed seeds, never from the clock).

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vq::assets::synth {

inline constexpr double kRate = 44100.0;

enum class Voice : std::uint8_t {
    Piano,         // a slightly out-of-tune upright, hammer and dampers
    Banjo,         // a plucked string with a bright, short ring
    StringBass,    // plucked upright bass
    Tuba,          // round brass bass with a soft attack
    Clarinet,      // reed with odd harmonics and a wide jazz vibrato
    MutedTrumpet,  // bright brass through a plunger mute that opens on each note ("wah")
    Bandoneon,     // two slightly detuned reeds, as in a tango orchestra
    Violin,        // bowed string with a slow attack and vibrato
    Kick,          // felt-beater bass drum
    Snare,         // stick on the snare drum
    BrushTap,      // a wire brush struck on the snare
    BrushSweep,    // a wire brush stirred on the snare for the length of the note
    HiHat,         // a small choked cymbal
    Cymbal,        // a suspended cymbal left to ring
    Woodblock,     // a wooden block, tuned by its pitch
    Count
};

inline constexpr std::size_t kVoiceCount = static_cast<std::size_t>(Voice::Count);

struct Note {
    double beat = 0.0;      // start, in beats from the top of the piece
    double beats = 1.0;     // how long the note is held, in beats
    int pitch = 60;         // MIDI note number (60 = middle C); drums ignore it, blocks use it
    double velocity = 0.8;  // 0..1
    Voice voice = Voice::Piano;
    double held = 1.0;  // share of its length (as played, swing included) the note sounds
};

struct Score {
    double bpm = 120.0;
    // Where the off-beat eighth falls within its beat: 0.5 plays straight, 2/3 a full shuffle.
    double swing = 0.5;
    double endBeat = 0.0;         // where the last note ends
    double tailSeconds = 1.0;     // left after endBeat for the last notes and the room to die away
    double leadInSeconds = 0.02;  // silence before the first beat
    double room = 0.15;           // share of the room's echo in the mix
    double honkyTonk = 3.0;       // spread between the piano's strings of one note, in cents
    std::array<double, kVoiceCount> level{};  // mix level of each voice
    std::vector<Note> notes;

    Score();
    void setLevel(Voice voice, double value) { level[static_cast<std::size_t>(voice)] = value; }
    void add(Voice voice, double beat, double beats, int pitch, double velocity,
             double held = 1.0) {
        notes.push_back(Note{beat, beats, pitch, velocity, voice, held});
    }
    // Seconds from the first beat to `beat`, with the off-beat eighths swung.
    double seconds(double beat) const;
};

// White noise from a fixed seed (xorshift): values in [-1, 1).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9U : seed) {}
    double next() {
        state_ ^= state_ << 13U;
        state_ ^= state_ >> 17U;
        state_ ^= state_ << 5U;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass: dulls noise and softens attacks.
class Lowpass {
public:
    explicit Lowpass(double cutoff)
        : a_(1.0 - std::exp(-2.0 * 3.141592653589793 * cutoff / kRate)) {}
    double operator()(double x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    double a_;
    double y_ = 0.0;
};

// Renders every note of the score and mixes them, room included, unnormalized.
std::vector<double> mix(const Score& score);

// Adds the echo of a small room to `signal`: `wet` is its share, `size` scales its delays.
void addRoom(std::vector<double>& signal, double wet, double size);

// Scales `signal` so that its largest sample sits at `peak` (0..1 of full scale), fades it in
// and out over the given times so that it starts and ends at zero, and converts it to 16 bits.
std::vector<std::int16_t> master(const std::vector<double>& signal, double peak,
                                 double fadeInSeconds, double fadeOutSeconds);

// Holds the signal's peaks to `crest` times its RMS level with a smooth gain that falls just
// ahead of each peak and recovers slowly: the rare moments where many notes meet no longer
// decide how loud the whole piece can be.
std::vector<double> limit(const std::vector<double>& signal, double crest);

// The score, mixed and mastered for the game: peak a little below full scale.
std::vector<std::int16_t> render(const Score& score);

}  // namespace vq::assets::synth
