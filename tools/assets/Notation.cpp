/*
 * Turns the text notation into score notes and chord lists. `melody` walks the words of a melody,
 * strips an accent prefix and an articulation suffix, reads an optional length after a colon, then
 * a letter and octave, and adds each note to the score at a running beat. A bar line adds nothing;
 * it only checks that the running beat sits on a multiple of kBeatsPerBar. `progression` splits
 * the bars on `|`, shares each bar evenly among its symbols and looks the quality suffix up in a
 * fixed table. `voicing` then stacks a chord's pitch classes upward from a floor, and malformed
 * text throws std::invalid_argument through `fail`.
 */
#include "Notation.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>
#include <string>

namespace vq::assets::notation {

namespace {

// Keeps empty pieces, so "a||b" gives "a", "", "b", and a trailing separator gives a last empty
// piece; because the loop runs while `from <= size`, an empty text still yields one empty piece.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t to = std::min(text.find(separator, from), text.size());
        parts.push_back(text.substr(from, to - from));
        from = to + 1;
    }
    return parts;
}

// Splits on spaces only, then trims other whitespace from each piece's ends and drops empty
// pieces, so runs of spaces collapse but a tab inside a word does not split it.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view part : split(text, ' ')) {
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front())) != 0) {
            part.remove_prefix(1);
        }
        while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back())) != 0) {
            part.remove_suffix(1);
        }
        if (!part.empty()) {
            out.push_back(part);
        }
    }
    return out;
}

[[noreturn]] void fail(std::string_view what, std::string_view where) {
    throw std::invalid_argument(std::string(what) + ": '" + std::string(where) + "'");
}

// Reads a note letter and its accidental at `text`, advancing past them; returns its pitch class.
int letter(std::string_view& text, std::string_view token) {
    // Pitch classes of the naturals, indexed from 'a', so 'c' (index 2) gives 0.
    static constexpr int kNatural[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (text.empty()) {
        fail("missing note name", token);
    }
    // Lowercasing lets chord roots ("C") and melody notes ("c") share this reader.
    const int name = std::tolower(static_cast<unsigned char>(text.front())) - 'a';
    if (name < 0 || name > 6) {
        fail("bad note name", token);
    }
    int pc = kNatural[name];
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '#') {
        ++pc;
        text.remove_prefix(1);
    } else if (!text.empty() && text.front() == 'b') {
        --pc;
        text.remove_prefix(1);
    }
    // Wraps the class only: "cb" gives -1 and so 11, "b#" gives 12 and so 0; the octave read
    // afterwards is not adjusted.
    return (pc + 12) % 12;
}

// Reads "3/2" as a ratio of two numbers. std::stod throws invalid_argument or out_of_range, both
// logic_errors, which turn into a "bad length" failure that quotes the whole token.
double length(std::string_view text, std::string_view token) {
    const std::string s(text);
    try {
        const std::size_t slash = s.find('/');
        if (slash != std::string::npos) {
            return std::stod(s.substr(0, slash)) / std::stod(s.substr(slash + 1));
        }
        return std::stod(s);
    } catch (const std::logic_error&) {
        fail("bad length", token);
    }
}

}  // namespace

double melody(synth::Score& score, synth::Voice voice, double startBeat, std::string_view text,
              double velocity, int transpose) {
    constexpr double kLegato = 0.9;
    std::string spaced;
    // Pads bar lines with spaces so "c4 d4|e4" still yields "|" as a word of its own.
    for (char c : text) {
        if (c == '|') {
            spaced += " | ";
        } else {
            spaced += c;
        }
    }
    double beat = startBeat;
    // Carries over from token to token, rests included, so a note without a length takes the last
    // one written.
    double beats = 1.0;
    for (std::string_view token : words(spaced)) {
        if (token == "|") {
            const double inBar = std::fmod(beat, kBeatsPerBar);
            // Tests the distance to the nearer bar line, so sums such as 1/3 + 1/3 + 1/3 that land
            // just under or just over a bar still count as on it.
            if (std::min(inBar, kBeatsPerBar - inBar) > 1e-6) {
                fail("bar line inside a bar", text.substr(0, 60));
            }
            continue;
        }
        std::string_view rest = token;
        double loud = velocity;
        // `front()` is safe here because `words` never returns an empty word.
        if (rest.front() == '>') {
            loud = std::min(1.0, velocity + 0.15);
            rest.remove_prefix(1);
        } else if (rest.front() == '<') {
            loud = velocity * 0.65;
            rest.remove_prefix(1);
        }
        // The fraction passed to Score::add: 0.9 by default, 0.45 for `'`, 1.0 for `~`. The suffix
        // is stripped before the colon is looked for, so ">c4:1/2'" parses.
        double held = kLegato;
        if (!rest.empty() && rest.back() == '\'') {
            held = 0.45;
            rest.remove_suffix(1);
        } else if (!rest.empty() && rest.back() == '~') {
            held = 1.0;
            rest.remove_suffix(1);
        }
        const std::size_t colon = rest.find(':');
        if (colon != std::string_view::npos) {
            beats = length(rest.substr(colon + 1), token);
            rest = rest.substr(0, colon);
        }
        if (beats <= 0.0) {
            fail("length must be positive", token);
        }
        // A rest takes the current length but ignores any accent or articulation.
        if (rest == "r") {
            beat += beats;
            continue;
        }
        const int pc = letter(rest, token);
        if (rest.empty() || std::isdigit(static_cast<unsigned char>(rest.front())) == 0) {
            fail("missing octave", token);
        }
        const int octave = std::stoi(std::string(rest));
        // Octave 4 is the one starting at middle C, so c4 gives 60 and f#4 gives 12 * 5 + 6 = 66
        // before transposing.
        const int pitch = 12 * (octave + 1) + pc + transpose;
        score.add(voice, beat, beats, pitch, loud, held);
        beat += beats;
    }
    return beat;
}

// Intervals above an octave fold back: in D9 the ninth, 2 + 14 = 16, becomes 4.
std::vector<int> Chord::pitchClasses() const {
    std::vector<int> out;
    for (int i : intervals) {
        out.push_back((root + i) % 12);
    }
    return out;
}

std::vector<Chord> progression(double startBeat, std::string_view bars) {
    struct Quality {
        std::string_view name;
        std::vector<int> intervals;
    };
    // The empty name matches a bare root, so "C" is a major triad; a quality must match the rest
    // of the symbol exactly, such as "m7" in "Bbm7".
    static const std::vector<Quality> kQualities{
        {"", {0, 4, 7}},           {"m", {0, 3, 7}},
        {"6", {0, 4, 7, 9}},       {"m6", {0, 3, 7, 9}},
        {"7", {0, 4, 7, 10}},      {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}},   {"9", {0, 4, 7, 10, 14}},
        {"m9", {0, 3, 7, 10, 14}}, {"7b9", {0, 4, 7, 10, 13}},
        {"dim", {0, 3, 6}},        {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}},   {"aug", {0, 4, 8}},
    };
    std::vector<Chord> out;
    double beat = startBeat;
    for (std::string_view bar : split(bars, '|')) {
        const std::vector<std::string_view> symbols = words(bar);
        // Bars with no symbols, such as those from a leading or trailing `|` or from "||", take no
        // beats.
        if (symbols.empty()) {
            continue;
        }
        // For "C F G7 -", each symbol gets 1 beat and G7 ends up holding 2.
        const double share = kBeatsPerBar / static_cast<double>(symbols.size());
        for (std::string_view symbol : symbols) {
            if (symbol == "-") {
                // A hold may carry a chord on from an earlier bar, but it fails when no chord has
                // come yet.
                if (out.empty()) {
                    fail("nothing to hold", bar);
                }
                out.back().beats += share;
                beat += share;
                continue;
            }
            Chord chord;
            chord.beat = beat;
            chord.beats = share;
            std::string_view rest = symbol;
            chord.root = letter(rest, symbol);
            chord.bass = chord.root;
            const std::size_t slash = rest.find('/');
            if (slash != std::string_view::npos) {
                std::string_view bass = rest.substr(slash + 1);
                chord.bass = letter(bass, symbol);
                rest = rest.substr(0, slash);
            }
            const auto quality = std::find_if(kQualities.begin(), kQualities.end(),
                                              [&](const Quality& q) { return q.name == rest; });
            if (quality == kQualities.end()) {
                fail("unknown chord", symbol);
            }
            chord.intervals = quality->intervals;
            out.push_back(chord);
            beat += share;
        }
    }
    return out;
}

// The double modulo keeps the step in 0..11 when the class lies below low's: pitch class 0 with
// low 62 gives (-62 % 12 + 12) % 12 = 10, so 72.
int pitchAtOrAbove(int pitchClass, int low) {
    const int up = ((pitchClass - low) % 12 + 12) % 12;
    return low + up;
}

std::vector<int> voicing(const Chord& chord, int low, int count) {
    std::vector<int> classes = chord.pitchClasses();
    // The root is dropped only from chords of four or more tones, and only when fewer notes are
    // asked for than the chord has.
    if (classes.size() > 3 && static_cast<int>(classes.size()) > count) {
        classes.erase(classes.begin());  // the bass has the root
    }
    // `low + 12` is a bound that every result of pitchAtOrAbove falls below, so `first` ends as
    // the lowest chord tone at or above `low`.
    int first = low + 12;
    for (int pc : classes) {
        first = std::min(first, pitchAtOrAbove(pc, low));
    }
    std::vector<int> notes;
    // Steps up a semitone at a time, keeping each pitch whose class is in the chord, so notes
    // repeat an octave up when `count` exceeds the tones: G7 from 55 with count 3 drops G and
    // gives 59, 62, 65.
    for (int p = first; static_cast<int>(notes.size()) < count; ++p) {
        if (std::find(classes.begin(), classes.end(), p % 12) != classes.end()) {
            notes.push_back(p);
        }
    }
    return notes;
}

}  // namespace vq::assets::notation
