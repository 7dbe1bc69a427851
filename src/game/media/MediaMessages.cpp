/*
 * Turns a media problem into the words the player's log shows, and wraps those words in whole log
 * lines that each begin with the program's caption. holdsSound decides whether a track is long
 * enough to count as sound at all. A caller picks a reason with reason() or brings a decoder's own
 * words, then passes it to cannotShowPicture or cannotPlaySound.
 */
#include "media/MediaMessages.h"

#include "shell/ScreenTable.h"

namespace vq::media {

bool holdsSound(double seconds, int rate) {
    // A negative length is unknown and counts as sound. Otherwise the track's frames are seconds
    // times rate: at 44100 a track of 0.01 s gives 441 frames, under 512, so it holds none.
    return seconds < 0.0 || seconds * rate >= kMixerBufferFrames;
}

std::string reason(MediaProblem problem, std::uintmax_t bytes) {
    switch (problem) {
        case MediaProblem::FileNotFound:
            return "file not found";
        case MediaProblem::IsAFolder:
            return "is a folder";
        case MediaProblem::NotAFile:
            return "not a file";
        case MediaProblem::CannotBeRead:
            return "cannot be read";
        case MediaProblem::TooLarge:
            return "too large to be a picture (" + std::to_string(bytes) + " bytes)";
        case MediaProblem::NotAPicture:
            return "not a picture";
        case MediaProblem::NotASound:
            return "not a sound";
        case MediaProblem::HoldsNoSound:
            return "holds no sound";
    }
    // Reached only by a value outside the listed enumerators.
    return "cannot be read";
}

std::string logLine(const std::string& what) {
    return std::string(kCaption) + ": " + what;
}

std::string cannotShowPicture(const std::string& path, const std::string& why) {
    return logLine("cannot show picture \"" + path + "\": " + why +
                   "; showing the built-in picture instead");
}

std::string cannotPlaySound(const std::string& path, const std::string& why) {
    return logLine("cannot play sound \"" + path + "\": " + why);
}

}  // namespace vq::media
