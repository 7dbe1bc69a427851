#pragma once

#include <string>

namespace vq {

// Line breaks in the game's texts are carriage return plus line feed.
inline constexpr const char* kCrLf = "\r\n";

inline constexpr const char* kHowToPlayTitle = "How To Play";
inline constexpr const char* kAboutTitle = "About";

// The How To Play text: one paragraph.
std::string howToPlayText();
// The About text, its lines joined afresh at every call.
std::string aboutText();

}  // namespace vq
