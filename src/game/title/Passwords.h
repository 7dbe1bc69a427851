#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vq {

// The title screen's secret codes, in the order an answer is compared with them. They are
// cheat codes that the credits line itself hints at: they guard nothing.
enum class PasswordEffect { SwitchTrack, Invincible, ShowShots, Restore };

struct PasswordCode {
    const char* code;  // upper case, as stored
    PasswordEffect effect;
    const char* track;  // the title track it switches to, if any
};

inline constexpr std::array<PasswordCode, 6> kPasswords = {{
    {"HIDDENTRACKFOUR", PasswordEffect::SwitchTrack, "\\Sounds\\SNM2.wav"},
    {"TUNESWAP", PasswordEffect::SwitchTrack, "\\Sounds\\SNM.wav"},
    {"STEELSKINON", PasswordEffect::Invincible, nullptr},
    {"MAGS", PasswordEffect::ShowShots, nullptr},
    {"RESTORE", PasswordEffect::Restore, "\\Sounds\\BackGroundMusic.wav"},
    {"TUNESWAP2", PasswordEffect::SwitchTrack, "\\Sounds\\Star Wars.wav"},
}};

inline constexpr const char* kPasswordPrompt =
    "Enter a password. Beep will sound if entered correctly.";
inline constexpr const char* kPasswordTitle = "Password";

// Upper-cases the letters a to z and leaves every other byte as it is, so that no text other
// than a code in some mix of cases can turn into a code.
std::string asciiUpper(std::string_view text);

}  // namespace vq
