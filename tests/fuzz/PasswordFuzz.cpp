// Arbitrary answers typed into the password box: only the six codes, in any mix of letter
// case, may ever beep or change anything.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "title/Passwords.h"

namespace {

// Independent of the game's own upper-casing: a code matches byte for byte, each letter in
// either case.
bool matches(const std::string& answer, const char* code) {
    const std::string c(code);
    if (answer.size() != c.size()) {
        return false;
    }
    for (std::size_t i = 0; i < c.size(); ++i) {
        const char lower = (c[i] >= 'A' && c[i] <= 'Z') ? static_cast<char>(c[i] + 32) : c[i];
        if (answer[i] != c[i] && answer[i] != lower) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string answer(reinterpret_cast<const char*>(data), size);
    vq::fakes::FakePlatform fake;
    vq::Game game(fake.platform);
    game.shell().start();
    fake.boxes.answers.push_back(answer);
    game.screen(vq::ScreenId::Title).chooseMenuItem("mnuPasswordItem");

    std::size_t expected = 0;
    for (const vq::PasswordCode& code : vq::kPasswords) {
        expected += matches(answer, code.code) ? 1U : 0U;
    }
    if (fake.entries("beep").size() != expected) {
        std::abort();
    }
    const vq::Module1& m = game.state();
    if (expected == 0 && (m.Health != 9 || m.Invincible != 0 || m.ShowShots != 0 ||
                          fake.entries("mmcBG Stop").size() != 0)) {
        std::abort();
    }
    if (!game.screen(vq::ScreenId::Title).visible()) {
        std::abort();
    }
    return 0;
}
