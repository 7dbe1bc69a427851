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

// Keyboard play by ear: the moment a gangster appears, a short cue tells a blind player where he
// stands, so that the player can press that place's key (1 to 5, left to right across the street)
// before he fires. The pitch rises with the key, and the kind of place gives the timbre, so that
// a player on one ear or a mono speaker still tells the five apart.
enum class CueTimbre : std::uint8_t {
    Knock,  // knuckles rapping twice on a wooden door: the doorways
    Chime,  // a glass struck with a fingernail, ringing: the windows
    Pop,    // the muffled, hollow pop of a cork from a bootlegger's bottle: the alley
};

struct PlaceCue {
    Sound sound;  // its file, how long it may last and how it is made
    int key;      // the key the player presses for this place
    double hz;    // the pitch the ear follows: the cue's strongest partial
    CueTimbre timbre;
};

std::vector<std::int16_t> frontCue();
std::vector<std::int16_t> bottomLeftCue();
std::vector<std::int16_t> topLeftCue();
std::vector<std::int16_t> topRightCue();
std::vector<std::int16_t> bottomRightCue();

// Short enough to be over before the gangster fires, long enough to hear a pitch in.
inline constexpr double kCueMinSeconds = 0.1;
inline constexpr double kCueMaxSeconds = 0.25;

// Rising fourths, A D G C F: all within the title tune's F major, and no cue's pitch lies on a
// strong partial of another.
inline constexpr PlaceCue kFrontCue{
    {{"Cue_F.wav", 0.0, -1, false, kCueMinSeconds, kCueMaxSeconds}, &frontCue},
    1,
    440.0,
    CueTimbre::Knock};
inline constexpr PlaceCue kBottomLeftCue{
    {{"Cue_BL.wav", 0.0, -1, false, kCueMinSeconds, kCueMaxSeconds}, &bottomLeftCue},
    2,
    587.33,
    CueTimbre::Chime};
inline constexpr PlaceCue kTopLeftCue{
    {{"Cue_TL.wav", 0.0, -1, false, kCueMinSeconds, kCueMaxSeconds}, &topLeftCue},
    3,
    783.99,
    CueTimbre::Pop};
inline constexpr PlaceCue kTopRightCue{
    {{"Cue_TR.wav", 0.0, -1, false, kCueMinSeconds, kCueMaxSeconds}, &topRightCue},
    4,
    1046.5,
    CueTimbre::Chime};
inline constexpr PlaceCue kBottomRightCue{
    {{"Cue_BR.wav", 0.0, -1, false, kCueMinSeconds, kCueMaxSeconds}, &bottomRightCue},
    5,
    1396.91,
    CueTimbre::Knock};

// The five places' cues in the player's key order.
inline constexpr std::array<PlaceCue, 5> kPlaceCues{
    {kFrontCue, kBottomLeftCue, kTopLeftCue, kTopRightCue, kBottomRightCue}};

}  // namespace vq::assets
