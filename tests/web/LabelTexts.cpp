// Writes every text the screens' labels can show, by the face the page draws it in, as JSON, so
// that the browser edition's test can hold the site's faces, which keep only the glyphs the game
// needs, to every one of them: the title's credits line through all its steps and password
// hints, the status line of a round at every number its counters can hold and every second of
// its clock, and the four history pages.
//
// Usage: web_label_texts OUTPUT.json

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "Game.h"
#include "WalkTo.h"
#include "shell/Controls.h"
#include "view/Appearance.h"

namespace {

using vq::ScreenId;
// (family, bold) -> the texts drawn in it.
using Texts = std::map<std::pair<std::string, bool>, std::set<std::string>>;

void collect(vq::Game& game, Texts& texts) {
    for (ScreenId id : vq::kAllScreens) {
        const vq::Screen& screen = game.screen(id);
        if (!screen.loaded()) {
            continue;
        }
        for (const auto& control : screen.form()->controls()) {
            if (control->kind() == vq::ControlKind::Label) {
                const auto& label = static_cast<const vq::Label&>(*control);
                const vq::Face face = vq::faceOf(label.font());
                texts[{face.family, face.bold}].insert(vq::withLineFeeds(label.caption()));
            }
        }
    }
}

// A fresh game on the screen, walked to as a player would; no gangster shows.
struct Walk {
    vq::fakes::FakePlatform fake;
    vq::Game game{fake.platform};

    explicit Walk(ScreenId id) {
        fake.random.last = 0.99F;
        game.shell().start();
        vq::fakes::walkTo(game, id);
    }
};

void titleTexts(Texts& texts) {
    Walk walk(ScreenId::Title);
    collect(walk.game, texts);
    // Past the last password hint, the credits line going round.
    for (int tick = 0; tick < 60; ++tick) {
        walk.game.scheduler().advanceBy(7000);
        collect(walk.game, texts);
    }
}

void roundTexts(Texts& texts) {
    Walk walk(ScreenId::Round);
    vq::Module1& m = walk.game.state();
    vq::Screen& screen = walk.game.screen(ScreenId::Round);
    // A missed shot, away from every gangster and label, refreshes the status line.
    const vq::TwipPoint empty{6000, 3000};
    m.ShowShots = vq::kTrue;
    m.Invincible = vq::kTrue;
    std::vector<int> values = {INT16_MIN, INT16_MAX};
    for (int value = -100; value <= 100; ++value) {
        values.push_back(value);
    }
    for (int value = INT16_MIN; value <= INT16_MAX; value += 997) {
        values.push_back(value);
    }
    for (const int value : values) {
        m.Score = static_cast<std::int16_t>(value);
        m.Shots = static_cast<std::int16_t>(value);  // the missed shot adds one, up to the top
        m.TimeLeft = 90;
        screen.clickClient(empty);
        walk.game.scheduler().advanceBy(1);
        collect(walk.game, texts);
    }
    // The clock down to the round's end, its last second shown behind the box that ends it.
    walk.fake.boxes.onOpen = [&] { collect(walk.game, texts); };
    for (int second = 0; second <= 100 && screen.loaded(); ++second) {
        collect(walk.game, texts);
        walk.game.scheduler().advanceBy(1000);
    }
}

std::string json(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;  // UTF-8 as it is
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
        return 2;
    }
    Texts texts;
    titleTexts(texts);
    roundTexts(texts);
    for (ScreenId page : {ScreenId::Info, ScreenId::Info2, ScreenId::Info3, ScreenId::Info4}) {
        Walk walk(page);
        collect(walk.game, texts);
    }
    std::ofstream out(argv[1]);
    out << "[";
    const char* separator = "\n";
    for (const auto& [face, drawn] : texts) {
        out << separator << "  {\"family\": " << json(face.first)
            << ", \"bold\": " << (face.second ? "true" : "false") << ", \"texts\": [";
        const char* comma = "";
        for (const std::string& text : drawn) {
            out << comma << "\n    " << json(text);
            comma = ",";
        }
        out << "]}";
        separator = ",\n";
    }
    out << "\n]\n";
    return out ? 0 : 1;
}
