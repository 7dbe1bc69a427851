#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace vq::assets {

inline constexpr int kSampleRate = 44100;

// Mono 16-bit samples at kSampleRate.
std::vector<std::int16_t> titleTrack();            // "Vescarro's Strut"
std::vector<std::int16_t> firstAlternateTrack();   // "Back-Room Blues"
std::vector<std::int16_t> secondAlternateTrack();  // "Speakeasy Charleston"
std::vector<std::int16_t> thirdAlternateTrack();   // "Tango of the Alley"
std::vector<std::int16_t> gunshot();

// How each sound is meant to come out: its file in Sounds/, its tempo and key, and how long it
// may last. The tunes are written from these numbers.
struct TrackDesign {
    const char* file;
    double bpm;           // quarter notes a minute; 0 for a sound without a beat
    int tonicPitchClass;  // 0 = C, 1 = C sharp, ... 11 = B; -1 for a sound without a key
    bool minor;
    double minSeconds;
    double maxSeconds;
};

inline constexpr TrackDesign kTitleDesign{"BackGroundMusic.wav", 184.0, 5, false, 30.0, 50.0};
inline constexpr TrackDesign kFirstAlternateDesign{"SNM.wav", 88.0, 0, true, 20.0, 45.0};
inline constexpr TrackDesign kSecondAlternateDesign{"SNM2.wav", 216.0, 10, false, 20.0, 45.0};
inline constexpr TrackDesign kThirdAlternateDesign{"Star Wars.wav", 120.0, 2, true, 20.0, 45.0};
inline constexpr TrackDesign kGunshotDesign{"gunshot2.wav", 0.0, -1, false, 0.25, 0.45};

struct Sound {
    TrackDesign design;
    std::vector<std::int16_t> (*make)();
};

// Every sound the game ships, in the order the generator writes them.
inline constexpr std::array<Sound, 5> kSounds{{
    {kTitleDesign, &titleTrack},
    {kFirstAlternateDesign, &firstAlternateTrack},
    {kSecondAlternateDesign, &secondAlternateTrack},
    {kThirdAlternateDesign, &thirdAlternateTrack},
    {kGunshotDesign, &gunshot},
}};

}  // namespace vq::assets
