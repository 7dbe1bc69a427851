// The game's four title tunes, composed for it: a hot-jazz strut for the title screen and three
// alternates (a slow minor blues, a fast Charleston and a tango), each for a small 1920s band.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "Music.h"
#include "Notation.h"
#include "Synth.h"

namespace vq::assets {

namespace {

using notation::Chord;
using notation::melody;
using notation::pitchAtOrAbove;
using notation::progression;
using notation::voicing;
using synth::Score;
using synth::Voice;

constexpr double bar(int n) {
    return 4.0 * n;
}

int beatInBar(double beat) {
    return static_cast<int>(std::lround(std::fmod(beat, 4.0))) % 4;
}

int beatsOf(const Chord& c) {
    return static_cast<int>(std::lround(c.beats));
}

std::vector<Chord> joined(std::initializer_list<std::vector<Chord>> parts) {
    std::vector<Chord> out;
    for (const auto& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The pitch of `pitchClass` nearest to `near` within [low, high].
int nearest(int pitchClass, int near, int low, int high) {
    int best = pitchAtOrAbove(pitchClass, low);
    for (int p = best; p <= high; p += 12) {
        if (std::abs(p - near) < std::abs(best - near)) {
            best = p;
        }
    }
    return best;
}

// A chord spread from the bottom up, as a pianist rolls a final chord.
void rolled(Score& s, Voice voice, double beat, double beats, const std::vector<int>& pitches,
            double velocity, double spread) {
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const double delay = spread * static_cast<double>(i);
        s.add(voice, beat + delay, beats - delay, pitches[i], velocity);
    }
}

// Stride piano: the left hand leaps between a bass octave on beats one and three (root, then
// fifth while the chord holds) and a chord in the middle on beats two and four.
void stride(Score& s, const std::vector<Chord>& chords, double velocity) {
    for (const Chord& c : chords) {
        for (int b = 0; b < beatsOf(c); ++b) {
            const double beat = c.beat + b;
            const int inBar = beatInBar(beat);
            if (inBar % 2 == 0) {
                const int pc = (b == 0 || inBar == 0) ? c.bass : (c.root + 7) % 12;
                const int p = pitchAtOrAbove(pc, 36);
                s.add(Voice::Piano, beat, 0.45, p, velocity);
                s.add(Voice::Piano, beat, 0.45, p + 12, velocity * 0.8);
            } else {
                for (int p : voicing(c, 54, 4)) {
                    s.add(Voice::Piano, beat, 0.4, p, velocity * 0.72);
                }
            }
        }
    }
}

// The tuba's oom-pah: root on one, fifth below on three.
void twoBeatTuba(Score& s, const std::vector<Chord>& chords, double velocity) {
    for (const Chord& c : chords) {
        for (int b = 0; b < beatsOf(c); b += 2) {
            const double beat = c.beat + b;
            const bool first = b == 0 || beatInBar(beat) == 0;
            const int root = pitchAtOrAbove(c.bass, 34);
            const int p = first ? root : pitchAtOrAbove((c.root + 7) % 12, 29);
            s.add(Voice::Tuba, beat, 1.3, p, velocity * (first ? 1.0 : 0.85));
        }
    }
}

// The banjo strums the chord on every beat, down and fast, louder on two and four.
void strum(Score& s, const std::vector<Chord>& chords, double velocity, double spread) {
    for (const Chord& c : chords) {
        for (int b = 0; b < beatsOf(c); ++b) {
            const double beat = c.beat + b;
            const double loud = beatInBar(beat) % 2 == 1 ? velocity : velocity * 0.75;
            const std::vector<int> notes = voicing(c, 55, 4);
            for (std::size_t i = 0; i < notes.size(); ++i) {
                const double delay = spread * static_cast<double>(i);
                s.add(Voice::Banjo, beat + delay, 0.7 - delay, notes[i], loud);
            }
        }
    }
}

// A walking bass: a note a beat, the root on each new chord, then up through the chord's third,
// fifth and seventh (or, high in the range, down through its seventh, fifth and third), and a
// half step into the next root.
void walkingBass(Score& s, const std::vector<Chord>& chords, double velocity) {
    constexpr int kLow = 28;
    constexpr int kHigh = 48;
    int last = 36;
    for (std::size_t ci = 0; ci < chords.size(); ++ci) {
        const Chord& c = chords[ci];
        const std::vector<int> tones = c.pitchClasses();
        const int n = beatsOf(c);
        const int root = nearest(c.bass, last, kLow, kHigh);
        const bool up = root < (kLow + kHigh) / 2;
        for (int b = 0; b < n; ++b) {
            int p = root;
            if (b > 0 && b == n - 1 && ci + 1 < chords.size()) {
                const int target = nearest(chords[ci + 1].bass, last, kLow + 1, kHigh - 1);
                p = target + (last < target ? -1 : 1);
                if (p == last) {
                    p = target + (last < target ? 1 : -1);
                }
            } else if (b > 0) {
                const std::size_t size = std::min<std::size_t>(tones.size(), 4);
                const auto step = static_cast<std::size_t>(b) % size;
                p = up ? pitchAtOrAbove(tones[step], last + 1)
                       : pitchAtOrAbove(tones[(size - step) % size], last - 12);
                p += p < kLow ? 12 : (p > kHigh ? -12 : 0);
            }
            s.add(Voice::StringBass, c.beat + b, 0.95, p, velocity * (b % 2 == 0 ? 1.0 : 0.88));
            last = p;
        }
    }
}

// The clarinet's running obbligato above the lead: swung eighths up and down the chord tones.
void obbligato(Score& s, Voice voice, const std::vector<Chord>& chords, int low, int high,
               double velocity) {
    int direction = 1;
    int last = (low + high) / 2;
    for (const Chord& c : chords) {
        std::vector<int> pitches;
        for (int p = low; p <= high; ++p) {
            for (int pc : c.pitchClasses()) {
                if (p % 12 == pc) {
                    pitches.push_back(p);
                }
            }
        }
        for (int e = 0; e < 2 * beatsOf(c); ++e) {
            std::size_t i = 0;
            while (i + 1 < pitches.size() && pitches[i] < last) {
                ++i;
            }
            if (direction > 0) {
                i = std::min(i + 1, pitches.size() - 1);
            } else if (i > 0) {
                --i;
            }
            if (i == 0 || i + 1 == pitches.size()) {
                direction = -direction;
            }
            last = pitches[i];
            const double loud = e % 2 == 0 ? velocity : velocity * 0.8;
            s.add(voice, c.beat + 0.5 * e, 0.5, last, loud, 0.9);
        }
    }
}

// Drums of a hot band: kick on one and three, `backbeat` on two and four, the small cymbal on
// two and four with a swung eighth before them.
void swingKit(Score& s, double from, double to, Voice backbeat, double velocity) {
    for (double beat = from; beat < to - 1e-9; beat += 1.0) {
        const int inBar = beatInBar(beat);
        if (inBar % 2 == 0) {
            s.add(Voice::Kick, beat, 0.5, 36, velocity * 0.8);
        } else {
            s.add(backbeat, beat, 0.5, 38, velocity);
            s.add(Voice::HiHat, beat, 0.3, 42, velocity * 0.8);
            s.add(Voice::HiHat, beat - 0.5, 0.5, 42, velocity * 0.5, 0.4);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// "Vescarro's Strut": F major, 184 beats a minute, swung. Two bars of break on Gm7-C7, then a
// 32-bar chorus A A' B A'': the first A runs round the circle of dominants to a half close, the
// later ones come home through B flat six and B flat minor six. The clarinet has the first A,
// the muted trumpet the second over the clarinet's obbligato, the piano takes the bridge, and
// the whole band plays the last A out to a held F6.

constexpr const char* kStrutIntro =
    "r:1/2 d5:1/2 f5:1/2 g5:1/2 >bb5:1 g5:1 | >a5:1/2 g5:1/2 e5:1/2 c5:1/2 bb4:1 r:1 |";
constexpr const char* kStrutHead =
    "r:1/2 a4:1/2 c5:1/2 d5:1/2 >f5:1 d5:1 | f5:1/2 ab5:1/2 a5:1 f5:1/2 d5:1/2 c5:1 |"
    "r:1/2 c#5:1/2 e5:1/2 g5:1/2 >a5:1 g5:1 | g5:1/2 f5:1/2 e5:1 c#5:1/2 e5:1/2 a4:1 |";
constexpr const char* kStrutFirstEnding =
    "r:1/2 d5:1/2 f#5:1/2 a5:1/2 >c6:1 a5:1 | c6:1/2 bb5:1/2 a5:1 f#5:1/2 a5:1/2 d5:1 |"
    "d5:1/2 e5:1/2 f5:1/2 g5:1/2 b5:1 a5:1/2 g5:1/2 | e5:3/2 c5:1/2 bb4:1 g4:1 |";
constexpr const char* kStrutSecondEnding =
    "r:1/2 d5:1/2 f5:1/2 g5:1/2 >bb5:1 g5:1 | bb5:1/2 g5:1/2 f5:1/2 db5:1/2 f5:2 |"
    "a5:1/2 g5:1/2 f5:1/2 d5:1/2 c5:1/2 e5:1/2 g5:1/2 bb5:1/2 |";
constexpr const char* kStrutBridge =
    "f5:3/2 d5:1/2 bb4:1 d5:1 | g5:1/2 f5:1/2 d5:1/2 f5:1/2 g5:2 |"
    "a5:3/2 f5:1/2 c5:1 f5:1 | a5:1/2 bb5:1/2 a5:1/2 f5:1/2 d5:2 |"
    "b4:3/2 d5:1/2 f5:1 a5:1 | g5:1/2 f5:1/2 d5:1/2 b4:1/2 g4:2 |"
    "c5:1/2 e5:1/2 g5:1/2 bb5:1/2 >c6:1 bb5:1 | g5:1/2 e5:1/2 d5:1/2 c5:1/2 bb4:1 r:1 |";

Score strut() {
    Score s;
    s.bpm = kTitleDesign.bpm;
    s.swing = 0.62;
    s.room = 0.14;
    s.honkyTonk = 4.0;
    s.setLevel(Voice::Piano, 0.9);
    s.setLevel(Voice::Banjo, 0.36);
    s.setLevel(Voice::Tuba, 0.75);
    s.setLevel(Voice::Clarinet, 0.85);
    s.setLevel(Voice::MutedTrumpet, 0.8);
    s.setLevel(Voice::Kick, 0.55);
    s.setLevel(Voice::Snare, 0.3);
    s.setLevel(Voice::BrushTap, 0.45);
    s.setLevel(Voice::HiHat, 0.5);
    s.setLevel(Voice::Cymbal, 0.3);
    s.setLevel(Voice::Woodblock, 0.5);

    const auto intro = progression(bar(0), "Gm7 C7 | Gm7 C7");
    const auto a1 = progression(bar(2), "F6 | F6 | A7 | A7 | D7 | D7 | G7 | C7");
    const auto a2 = progression(bar(10), "F6 | F6 | A7 | A7 | Bb6 | Bbm6 | F6 C7 | F6");
    const auto b = progression(bar(18), "Bb | Bb | F6 | F6 | G7 | G7 | C7 | C7");
    const auto a3 = progression(bar(26), "F6 | F6 | A7 | A7 | Bb6 | Bbm6 | F6 C7");
    const auto all = joined({intro, a1, a2, b, a3});

    // The break and the tune.
    melody(s, Voice::Clarinet, bar(0), kStrutIntro, 0.8);
    melody(s, Voice::MutedTrumpet, bar(0), kStrutIntro, 0.75);
    melody(s, Voice::Clarinet, melody(s, Voice::Clarinet, bar(2), kStrutHead, 0.78),
           kStrutFirstEnding, 0.78);
    const double end2 = melody(s, Voice::MutedTrumpet, bar(10), kStrutHead, 0.8);
    melody(s, Voice::MutedTrumpet, melody(s, Voice::MutedTrumpet, end2, kStrutSecondEnding, 0.8),
           "a5:3/2 r:1/2 r:1 c5:1/2 d5:1/2 |", 0.8);
    obbligato(s, Voice::Clarinet, a2, 72, 86, 0.42);
    melody(s, Voice::Piano, bar(18), kStrutBridge, 0.78);
    melody(s, Voice::Piano, bar(18), kStrutBridge, 0.55, 12);
    const double end3 = melody(s, Voice::MutedTrumpet, bar(26), kStrutHead, 0.88);
    melody(s, Voice::MutedTrumpet, end3, kStrutSecondEnding, 0.88);
    obbligato(s, Voice::Clarinet, a3, 74, 89, 0.5);

    // The rhythm section.
    stride(s, all, 0.62);
    twoBeatTuba(s, all, 0.7);
    strum(s, joined({intro, a1, a2, a3}), 0.55, 0.012);
    strum(s, b, 0.42, 0.012);
    swingKit(s, bar(0), bar(18), Voice::BrushTap, 0.7);
    swingKit(s, bar(26), bar(33), Voice::Snare, 0.75);
    // Under the piano's bridge the drummer moves to the temple blocks.
    for (double beat = bar(18); beat < bar(26); beat += 1.0) {
        const int inBar = beatInBar(beat);
        if (inBar % 2 == 0) {
            s.add(Voice::Kick, beat, 0.3, 36, 0.55);
        } else {
            s.add(Voice::Woodblock, beat, 0.3, inBar == 1 ? 76 : 81, 0.6);
        }
        s.add(Voice::HiHat, beat, 0.2, 42, 0.5);
    }
    s.add(Voice::Cymbal, bar(26), 3.0, 49, 0.7);

    // The last bar: a held F6 for everyone.
    const double last = bar(33);
    melody(s, Voice::MutedTrumpet, last, ">a5:3~", 0.85);
    melody(s, Voice::Clarinet, last, ">f5:3~", 0.7);
    rolled(s, Voice::Piano, last, 3.0, {41, 53, 57, 60, 62, 65, 69}, 0.6, 0.06);
    s.add(Voice::Tuba, last, 2.6, 41, 0.8);
    s.add(Voice::Banjo, last, 2.5, 57, 0.6);
    s.add(Voice::Banjo, last + 0.02, 2.5, 60, 0.6);
    s.add(Voice::Banjo, last + 0.04, 2.5, 65, 0.6);
    s.add(Voice::Kick, last, 1.0, 36, 0.7);
    s.add(Voice::Cymbal, last, 3.0, 49, 0.8);
    s.endBeat = last + 3.0;
    s.tailSeconds = 1.0;
    return s;
}

// ---------------------------------------------------------------------------------------------
// "Back-Room Blues": C minor, 88 beats a minute, a heavy shuffle. The piano runs down from the
// dominant in a bar of introduction; then one 12-bar minor blues where the clarinet sings and
// the muted trumpet answers, the two meet on the turnaround and end on a rolled Cm9.

constexpr const char* kBluesClarinet =
    "r:1/2 g4:1/2 c5:1/2 eb5:1/2 >g5:3/2 f5:1/2 | eb5:1/2 c5:1/2 ab4:1 c5:2 |"
    "g4:3 r:1 | r:4 |"
    "r:1/2 ab4:1/2 c5:1/2 eb5:1/2 >ab5:3/2 g5:1/2 | f5:1/2 eb5:1/2 c5:1 eb5:2 |"
    "c5:3 r:1 | r:4 |"
    ">c6:3/2 bb5:1/2 ab5:1 gb5:1 | f5:1/2 d5:1/2 b4:1 d5:1/2 f5:1/2 ab5:1 |"
    "g5:3/2 eb5:1/2 c5:1/2 eb5:1/2 c5:1 | b4:1/2 d5:1/2 f5:1/2 ab5:1/2 g5:1 d5:1 |";
constexpr const char* kBluesTrumpet =
    "r:4 | r:4 |"
    "r:2 eb5:1/2 f5:1/2 gb5:1/2 g5:1/2 | bb5:3/2 g5:1/2 f5:1/2 eb5:1/2 c5:1 |"
    "r:4 | r:4 |"
    "r:2 g4:1/2 bb4:1/2 c5:1/2 eb5:1/2 | f5:1/2 gb5:1/2 f5:1/2 eb5:1/2 c5:2 |"
    "r:4 | r:4 | r:4 |"
    "g4:1/2 b4:1/2 d5:1/2 f5:1/2 d5:1 b4:1 |";

Score backRoomBlues() {
    Score s;
    s.bpm = kFirstAlternateDesign.bpm;
    s.swing = 2.0 / 3.0;
    s.room = 0.22;
    s.honkyTonk = 2.0;
    s.setLevel(Voice::Piano, 0.75);
    s.setLevel(Voice::StringBass, 0.9);
    s.setLevel(Voice::Clarinet, 0.95);
    s.setLevel(Voice::MutedTrumpet, 0.75);
    s.setLevel(Voice::Kick, 0.35);
    s.setLevel(Voice::BrushTap, 0.33);
    s.setLevel(Voice::BrushSweep, 0.4);
    s.setLevel(Voice::HiHat, 0.4);
    s.setLevel(Voice::Cymbal, 0.3);

    const auto intro = progression(bar(0), "G7");
    const auto chorus =
        progression(bar(1), "Cm | Fm7 | Cm | Cm7 | Fm7 | Fm7 | Cm | Cm | Ab7 | G7 | Cm Ab7 | G7");
    const auto all = joined({intro, chorus});

    melody(s, Voice::Piano, bar(0),
           "r:1 >g5:1/3 f5:1/3 d5:1/3 b4:1/3 ab4:1/3 f4:1/3 d4:1/3 b3:1/3 g3:1/3 |", 0.7);
    s.add(Voice::Piano, bar(0), 0.9, 31, 0.7);
    s.add(Voice::Piano, bar(0), 0.9, 43, 0.6);
    melody(s, Voice::Clarinet, bar(1), kBluesClarinet, 0.78);
    melody(s, Voice::MutedTrumpet, bar(1), kBluesTrumpet, 0.72);

    // Piano: a soft shuffle of chords on every beat and its swung eighth.
    for (const Chord& c : chorus) {
        for (int b = 0; b < beatsOf(c); ++b) {
            const double beat = c.beat + b;
            const double accent = beatInBar(beat) % 2 == 1 ? 0.5 : 0.42;
            for (int p : voicing(c, 55, 4)) {
                s.add(Voice::Piano, beat, 0.5, p, accent, 0.8);
                s.add(Voice::Piano, beat + 0.5, 0.5, p, 0.28, 0.6);
            }
        }
    }
    walkingBass(s, all, 0.8);
    for (double beat = bar(0); beat < bar(13); beat += 1.0) {
        const int inBar = beatInBar(beat);
        s.add(Voice::BrushSweep, beat, 1.0, 38, 0.6);
        s.add(Voice::Kick, beat, 0.5, 36, inBar % 2 == 0 ? 0.55 : 0.35);
        if (inBar % 2 == 1) {
            s.add(Voice::BrushTap, beat, 0.5, 38, 0.75);
            s.add(Voice::HiHat, beat, 0.3, 42, 0.6);
        }
        s.add(Voice::BrushTap, beat + 0.5, 0.3, 38, 0.3);
    }

    // The end: a rolled Cm9 under the horns, held and let ring.
    const double last = bar(13);
    melody(s, Voice::Clarinet, last, "eb5:3~", 0.65);
    melody(s, Voice::MutedTrumpet, last, "c5:3~", 0.6);
    rolled(s, Voice::Piano, last, 3.5, {36, 48, 55, 58, 62, 63, 67}, 0.5, 0.08);
    s.add(Voice::StringBass, last, 3.0, 36, 0.85);
    s.add(Voice::Cymbal, last, 3.0, 49, 0.45);
    s.endBeat = last + 3.0;
    s.tailSeconds = 1.4;
    return s;
}

// ---------------------------------------------------------------------------------------------
// "Speakeasy Charleston": B flat major, 216 beats a minute, barely swung, with the Charleston's
// "long-short" figure everywhere. Four bars of rhythm and a horn pickup, then A A' B A'': the
// muted trumpet plays the As, the clarinet the bridge, and the band stops on the figure itself.

constexpr const char* kCharlestonHead =
    ">d5:3/2 >f5:1/2 r:1 d5:1/2 eb5:1/2 | >g5:3/2 >bb5:1/2 r:1 g5:1/2 db5:1/2 |"
    ">d5:3/2 >f5:1/2 r:1 bb5:1/2 a5:1/2 | g5:1/2 f5:1/2 d5:1/2 b4:1/2 g4:1 r:1 |"
    "r:1/2 c5:1/2 e5:1/2 g5:1/2 >bb5:3/2 g5:1/2 | a5:1/2 g5:1/2 f5:1/2 eb5:1/2 c5:1 a4:1 |";
constexpr const char* kCharlestonBridge =
    "eb5:1/2 f5:1/2 g5:1/2 bb5:1/2 >eb6:1 bb5:1 | c6:1/2 bb5:1/2 gb5:1/2 eb5:1/2 c5:1 gb5:1 |"
    "f5:1/2 d5:1/2 bb4:1/2 d5:1/2 f5:1 bb5:1 | ab5:1/2 g5:1/2 f5:1/2 d5:1/2 b4:1/2 d5:1/2 g5:1 |"
    ">e5:3/2 >g5:1/2 r:1 bb5:1 | a5:1/2 g5:1/2 e5:1/2 c5:1/2 d5:1/2 e5:1/2 g5:1 |"
    ">f5:3/2 >a5:1/2 r:1 c6:1 | bb5:1/2 a5:1/2 f5:1/2 eb5:1/2 c5:1 r:1 |";

// The Charleston figure: a chord on one and on the "and" of two.
void charlestonHits(Score& s, Voice voice, const std::vector<Chord>& chords, int low, int count,
                    double velocity) {
    for (const Chord& c : chords) {
        for (double b = 0.0; b < c.beats - 1e-9; b += 4.0) {
            for (int p : voicing(c, low, count)) {
                s.add(voice, c.beat + b, 1.2, p, velocity);
                s.add(voice, c.beat + b + 1.5, 0.4, p, velocity * 0.9);
            }
        }
    }
}

Score speakeasyCharleston() {
    Score s;
    s.bpm = kSecondAlternateDesign.bpm;
    s.swing = 0.56;
    s.room = 0.12;
    s.honkyTonk = 5.0;
    s.setLevel(Voice::Piano, 0.75);
    s.setLevel(Voice::Banjo, 0.4);
    s.setLevel(Voice::Tuba, 0.8);
    s.setLevel(Voice::Clarinet, 0.85);
    s.setLevel(Voice::MutedTrumpet, 0.85);
    s.setLevel(Voice::Kick, 0.55);
    s.setLevel(Voice::Snare, 0.35);
    s.setLevel(Voice::HiHat, 0.5);
    s.setLevel(Voice::Cymbal, 0.3);
    s.setLevel(Voice::Woodblock, 0.6);

    const auto intro = progression(bar(0), "F7 | F7 | F7 | F7");
    const auto a1 = progression(bar(4), "Bb | Eb7 | Bb | G7 | C7 | F7 | Bb Gm | C7 F7");
    const auto a2 = progression(bar(12), "Bb | Eb7 | Bb | G7 | C7 | F7 | Bb Eb7 | Bb");
    const auto b = progression(bar(20), "Eb | Ebm6 | Bb | G7 | C7 | C7 | F7 | F7");
    const auto a3 = progression(bar(28), "Bb | Eb7 | Bb | G7 | C7 | F7 | Bb Eb7");
    const auto rhythm = joined({intro, a1, a2, b, a3});

    melody(s, Voice::MutedTrumpet, bar(2),
           "r:2 f4:1/2 g4:1/2 a4:1/2 c5:1/2 | >eb5:3/2 c5:1/2 a4:1 f4:1 |", 0.8);
    melody(s, Voice::Clarinet, bar(2),
           "r:2 a4:1/2 bb4:1/2 c5:1/2 eb5:1/2 | >a5:3/2 eb5:1/2 c5:1 a4:1 |", 0.7);
    double at = melody(s, Voice::MutedTrumpet, bar(4), kCharlestonHead, 0.82);
    melody(s, Voice::MutedTrumpet, at,
           "bb4:1/2 d5:1/2 f5:1/2 bb5:1/2 >g5:3/2 d5:1/2 | e5:1 g5:1/2 e5:1/2 f5:1 r:1 |", 0.82);
    at = melody(s, Voice::MutedTrumpet, bar(12), kCharlestonHead, 0.85);
    melody(s, Voice::MutedTrumpet, at,
           "d5:3/2 bb4:1/2 r:1/2 c5:1/2 db5:1/2 d5:1/2 | bb4:2 r:1 bb4:1/2 d5:1/2 |", 0.85);
    obbligato(s, Voice::Clarinet, a2, 74, 89, 0.4);
    melody(s, Voice::Clarinet, bar(20), kCharlestonBridge, 0.85);
    at = melody(s, Voice::MutedTrumpet, bar(28), kCharlestonHead, 0.9);
    melody(s, Voice::MutedTrumpet, at, "d5:3/2 bb4:1/2 r:1/2 c5:1/2 db5:1/2 d5:1/2 |", 0.9);
    obbligato(s, Voice::Clarinet, a3, 74, 89, 0.48);

    // Rhythm: banjo on every beat, tuba oom-pah, the piano on the Charleston figure (striding
    // under the bridge), drums with the woodblock taking the figure in the intro and bridge.
    strum(s, rhythm, 0.62, 0.01);
    twoBeatTuba(s, rhythm, 0.78);
    charlestonHits(s, Voice::Piano, joined({intro, a1, a2, a3}), 58, 4, 0.6);
    stride(s, b, 0.55);
    swingKit(s, bar(0), bar(35), Voice::Snare, 0.7);
    for (int n : {0, 1, 2, 3, 20, 21, 22, 23, 24, 25, 26, 27}) {
        s.add(Voice::Woodblock, bar(n), 0.5, 81, 0.8);
        s.add(Voice::Woodblock, bar(n) + 1.5, 0.5, 76, 0.75);
    }
    for (int n : {4, 12, 20, 28}) {
        s.add(Voice::Cymbal, bar(n), 1.0, 49, 0.6);
    }

    // The stop: the Charleston figure on B flat six, the second hit held.
    const double last = bar(35);
    melody(s, Voice::MutedTrumpet, last, ">d5:3/2' >bb5:2~", 0.95);
    melody(s, Voice::Clarinet, last, ">f5:3/2' >d6:2~", 0.75);
    for (double hit : {0.0, 1.5}) {
        const double held = hit == 0.0 ? 0.6 : 2.0;
        for (int p : {46, 58, 62, 65, 67}) {
            s.add(Voice::Piano, last + hit, held, p, 0.75);
        }
        for (int p : {58, 62, 65, 67}) {
            s.add(Voice::Banjo, last + hit, held, p, 0.7);
        }
        s.add(Voice::Tuba, last + hit, held, 34, 0.85);
        s.add(Voice::Kick, last + hit, 0.5, 36, 0.8);
    }
    s.add(Voice::Cymbal, last + 1.5, 2.0, 49, 0.75);
    s.endBeat = last + 3.5;
    s.tailSeconds = 1.0;
    return s;
}

// ---------------------------------------------------------------------------------------------
// "Tango of the Alley": D minor, 120 beats a minute, straight. Two bars of marcato (Dm, Gm6 A7),
// then an eight-bar A for the bandoneon over the four-square marcato and an eight-bar B for the
// violin over the 3-3-2 syncopation that starts out in the relative major and comes back to D
// minor, and the tango's two-chord stop.

constexpr const char* kTangoA =
    ">a4:3/4 a4:1/4 d5:1 e5:1/2 f5:1/2 a5:1 | g5:1/2 f5:1/2 e5:1/2 d5:1/2 c#5:1 a4:1 |"
    ">bb4:3/4 bb4:1/4 d5:1 e5:1/2 g5:1/2 bb5:1 | a5:1/2 g5:1/2 f5:1/2 e5:1/2 c#5:2 |"
    "d5:1/2 e5:1/2 f5:1/2 g5:1/2 a5:1 d6:1 | c6:1/2 bb5:1/2 ab5:1/2 f5:1/2 d5:1 bb4:1 |"
    "a4:1/3 bb4:1/3 c#5:1/3 e5:1/3 g5:1/3 bb5:1/3 >a5:2 |"
    "d5:3/2 r:1/2 a4:1/2 c5:1/2 e5:1/2 g5:1/2 |";
constexpr const char* kTangoB =
    "a5:3 g5:1/2 f5:1/2 | e5:3/2 g5:1/2 bb5:2 | a5:1 c6:1 a5:1/2 f5:1/2 c5:1 |"
    "c#5:3/2 e5:1/2 g5:1 bb5:1 | a5:3/2 f5:1/2 d5:1 a5:1 | bb5:3/2 g5:1/2 e5:1 d5:1/2 bb4:1/2 |"
    "a4:1/2 d5:1/2 f5:1/2 a5:1/2 g5:1 e5:1 | f5:1/2 e5:1/2 d5:1/2 c#5:1/2 d5:1 r:1 |";
constexpr const char* kTangoEnd = "e5:1/2 f5:1/2 e5:1/2 d5:1/2 c#5:1 >a4:1/2' r:1/2 |";

// Marcato: a short chord on every beat, heavier on one and three; the bass on one and three.
void marcato(Score& s, const std::vector<Chord>& chords, Voice chordVoice, double velocity) {
    for (const Chord& c : chords) {
        for (int b = 0; b < beatsOf(c); ++b) {
            const double beat = c.beat + b;
            const bool strong = beatInBar(beat) % 2 == 0;
            for (int p : voicing(c, 57, 4)) {
                s.add(chordVoice, beat, 0.35, p, velocity * (strong ? 1.0 : 0.7));
            }
            if (strong) {
                const int pc = beatInBar(beat) == 0 ? c.bass : (c.root + 7) % 12;
                const int p = pitchAtOrAbove(pc, 33);
                s.add(Voice::StringBass, beat, 0.8, p, velocity);
                s.add(Voice::Piano, beat, 0.5, p + 12, velocity * 0.8);
                s.add(Voice::Piano, beat, 0.5, p, velocity * 0.7);
            }
        }
    }
}

// The 3-3-2 syncopation: hits on the first, fourth and seventh eighth of the bar.
void syncopa(Score& s, const std::vector<Chord>& chords, Voice chordVoice, double velocity) {
    for (const Chord& c : chords) {
        for (double b = 0.0; b < c.beats - 1e-9; b += 4.0) {
            const int root = pitchAtOrAbove(c.bass, 33);
            const int fifth = pitchAtOrAbove((c.root + 7) % 12, 33);
            const double hits[3] = {0.0, 1.5, 3.0};
            const int bass[3] = {root, root, fifth};
            for (int i = 0; i < 3; ++i) {
                const double beat = c.beat + b + hits[i];
                const double loud = velocity * (i == 0 ? 1.0 : 0.85);
                for (int p : voicing(c, 57, 4)) {
                    s.add(chordVoice, beat, 0.6, p, loud * 0.8);
                }
                s.add(Voice::StringBass, beat, 1.0, bass[i], loud);
                s.add(Voice::Piano, beat, 0.6, bass[i] + 12, loud * 0.8);
            }
            // The piano keeps the beat underneath, softly.
            for (int beat = 1; beat < 4; beat += 2) {
                for (int p : voicing(c, 60, 3)) {
                    s.add(Voice::Piano, c.beat + b + beat, 0.3, p, velocity * 0.45);
                }
            }
        }
    }
}

Score alleyTango() {
    Score s;
    s.bpm = kThirdAlternateDesign.bpm;
    s.swing = 0.5;
    s.room = 0.18;
    s.honkyTonk = 1.5;
    s.setLevel(Voice::Piano, 0.7);
    s.setLevel(Voice::StringBass, 1.6);
    s.setLevel(Voice::Bandoneon, 0.75);
    s.setLevel(Voice::Violin, 0.9);

    const auto intro = progression(bar(0), "Dm | Gm6 A7");
    const auto a = progression(bar(2), "Dm | Dm | Gm6 | A7 | Dm | Bb7 | A7 | Dm");
    const auto b = progression(bar(10), "F | C7 | F | A7 | Dm | Gm6 | Dm A7 | Dm");

    marcato(s, intro, Voice::Bandoneon, 0.85);
    melody(s, Voice::Bandoneon, bar(2), kTangoA, 0.85);
    marcato(s, a, Voice::Piano, 0.6);
    melody(s, Voice::Violin, bar(10), kTangoB, 0.85);
    syncopa(s, b, Voice::Bandoneon, 0.6);

    // The stop: A7 short on the last beat of the bar, then Dm short on the downbeat.
    const double stop = bar(18);
    melody(s, Voice::Bandoneon, stop, kTangoEnd, 0.85);
    melody(s, Voice::Violin, stop, kTangoEnd, 0.7, 12);
    marcato(s, progression(stop, "A7 -"), Voice::Piano, 0.6);
    for (int p : {57, 61, 64, 67}) {
        s.add(Voice::Bandoneon, stop + 3.0, 0.4, p, 0.9);
    }
    const double last = bar(19);
    for (int p : {50, 57, 62, 65, 69}) {
        s.add(Voice::Bandoneon, last, 0.45, p, 1.0);
        s.add(Voice::Piano, last, 0.5, p, 0.85);
    }
    s.add(Voice::Violin, last, 0.45, 74, 0.9);
    s.add(Voice::StringBass, last, 0.8, 38, 1.0);
    s.add(Voice::Piano, last, 0.6, 26, 0.9);
    s.add(Voice::Piano, last, 0.6, 38, 0.9);
    s.endBeat = last + 1.0;
    s.tailSeconds = 1.2;
    return s;
}

}  // namespace

std::vector<std::int16_t> titleTrack() {
    return synth::render(strut());
}
std::vector<std::int16_t> firstAlternateTrack() {
    return synth::render(backRoomBlues());
}
std::vector<std::int16_t> secondAlternateTrack() {
    return synth::render(speakeasyCharleston());
}
std::vector<std::int16_t> thirdAlternateTrack() {
    return synth::render(alleyTango());
}

}  // namespace vq::assets
