#pragma once

#include <cstdint>
#include <string>

namespace vq::media {

// Why a picture or sound file cannot be used. Each host finds out in its own way (a file on
// disk, a response from the web server); what it then tells the player's log is the game's.
enum class MediaProblem {
    FileNotFound,
    IsAFolder,
    NotAFile,  // a pipe, a device: opening one could wait forever
    CannotBeRead,
    TooLarge,  // over kMaxPictureBytes
    NotAPicture,
    NotASound,
    HoldsNoSound,  // shorter than one mixer buffer
};

// No picture of this game is anywhere near this big; a file that claims to be is broken.
inline constexpr std::uintmax_t kMaxPictureBytes = 64U * 1024U * 1024U;

// The sound hosts mix in buffers of this many frames at this rate. Less sound than one buffer
// is none to a listener, and its end would come at every buffer all the same.
inline constexpr int kMixerBufferFrames = 512;
inline constexpr int kMixerRate = 44100;
// Whether a track of this many seconds is heard at all, through an output at `rate` frames a
// second. A length nobody can tell (negative) counts as sound: such a track plays.
bool holdsSound(double seconds, int rate = kMixerRate);

// The reason as the log says it: "file not found", "too large to be a picture (N bytes)", ...
// `bytes` is the file's size, for TooLarge.
std::string reason(MediaProblem problem, std::uintmax_t bytes = 0);

// A line of the program's log (its standard error), as every host writes it: the program's
// name, then `what`.
std::string logLine(const std::string& what);

// The whole line for the log, once per file: `path` as the game names it (normalized), `why`
// from reason() or from a decoder's own words.
std::string cannotShowPicture(const std::string& path, const std::string& why);
std::string cannotPlaySound(const std::string& path, const std::string& why);

}  // namespace vq::media
