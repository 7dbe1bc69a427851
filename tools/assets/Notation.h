#pragma once

// A compact way to write the game's tunes down: melodies as text, harmony as chord symbols.
//
// A melody is a list of notes separated by spaces, each `name octave [:beats]`, such as `f#4:1/2`
// (the F sharp above middle C for half a beat) or `bb3:3/2`; `r` is a rest; a note without a
// length keeps the previous one. `>` before a note accents it, `<` plays it softly; `'` after it
// plays it short, `~` holds it for its full length. A `|` marks a bar line and must fall on one.
//
// A progression lists chord symbols bar by bar, bars separated by `|`; the chords of a bar share
// it evenly, and `-` holds the previous chord on. Symbols: a root (`C`, `F#`, `Bb`) with an
// optional quality (`m`, `6`, `m6`, `7`, `m7`, `maj7`, `9`, `m9`, `7b9`, `dim`, `dim7`, `m7b5`,
// `aug`) and an optional bass (`F/C`).

#include <string_view>
#include <vector>

#include "Synth.h"

namespace vq::assets::notation {

inline constexpr double kBeatsPerBar = 4.0;

// Adds the melody to the score from `startBeat` on, each note `transpose` semitones up;
// returns the beat after its last note. Throws std::invalid_argument on a malformed melody.
double melody(synth::Score& score, synth::Voice voice, double startBeat, std::string_view text,
              double velocity, int transpose = 0);

struct Chord {
    double beat = 0.0;   // where it starts
    double beats = 4.0;  // how long it lasts
    int root = 0;        // pitch class, 0 = C
    int bass = 0;        // pitch class of the bass note (the root unless written after a slash)
    std::vector<int> intervals;  // semitones above the root, the root (0) first

    // Pitch classes of the chord, root first.
    std::vector<int> pitchClasses() const;
};

// The chords of `bars` from `startBeat` on. Throws std::invalid_argument on an unknown symbol.
std::vector<Chord> progression(double startBeat, std::string_view bars);

// The lowest pitch at or above `low` whose pitch class is `pitchClass`.
int pitchAtOrAbove(int pitchClass, int low);

// `count` notes of the chord in close position upwards from the first chord tone at or above
// `low`; seventh and richer chords leave their root to the bass when `count` is below their size.
std::vector<int> voicing(const Chord& chord, int low, int count);

}  // namespace vq::assets::notation
