/*
 * Builds the game's help and about texts as CR LF separated strings.
 */
#include "shell/Texts.h"

#include <array>

namespace vq {

std::string howToPlayText() {
    return "You are an agent of the IRS. You just tracked down Vescarro to a section of town. "
           "But watch out! Vescarro's gang has ambushed you. You can take 10 hits before "
           "you're toast. You must survive until back-up arrives in a little over 1.5 minutes. "
           "Will you capture Brukko or will history take a different route? It's all up to "
           "you!";
}

std::string aboutText() {
    static constexpr std::array<const char*, 9> lines = {
        "Vescarro's Quorvane",
        "",
        "Created and Coded by Pellworth",
        "",
        "Credits:",
        " Pellworth - Director, Producer, Programmer",
        " Hessop - Tester",
        "",
        "v1.7 Beta",
    };
    std::string text;
    // A separator goes before every line but the first, and empty entries become blank lines: "a",
    // "", "b" gives "a\r\n\r\nb".
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            text += kCrLf;
        }
        text += lines[i];
    }
    return text;
}

}  // namespace vq
