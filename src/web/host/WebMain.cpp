// The browser edition's entry points: the page's script starts the game and forwards the
// player's input, the timer and the music's end through these functions.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "shell/ClockRandom.h"
#include "shell/WallClock.h"
#include "web/host/JsPage.h"
#include "web/host/MediaManifest.h"
#include "web/host/WebBoxes.h"
#include "web/host/WebExit.h"
#include "web/host/WebHost.h"
#include "web/host/WebPictures.h"
#include "web/host/WebSound.h"

namespace {

// The media paths are the game's literals from the page's own folder: "\Pictures\..." names
// "Pictures/..." beside index.html.
constexpr const char* kAppFolder = "";

std::vector<std::string> lines(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

// The whole game in one page, wired as the desktop's App wires it.
struct WebGame {
    explicit WebGame(const char* manifestLines) : manifest(lines(manifestLines)) {}

    vq::web::JsPage page;
    vq::web::MediaManifest manifest;
    vq::web::WebBoxes boxes{page};
    vq::web::WebExit exit{page};
    vq::ClockRandom random;
    vq::web::WebPictures pictures{page, manifest, kAppFolder};
    vq::web::WebSound sound{page, manifest, kAppFolder};
    vq::Platform platform{boxes, exit, random, pictures, sound, kAppFolder};
    // The browser's monotonic clock: emscripten's steady clock reads performance.now().
    vq::SteadyWallClock wall;
    vq::Game game{platform};
    vq::web::WebHost host{game, page, wall};
};

// One game per module instance; "play again" makes a new instance.
WebGame* game = nullptr;

}  // namespace

extern "C" {

// `manifest` lists the media files beside the page, one path a line.
EMSCRIPTEN_KEEPALIVE void vq_start(const char* manifest) {
    if (game != nullptr) {
        return;
    }
    game = new WebGame(manifest);
    game->host.dispatch([] { game->game.shell().start(); });
}

EMSCRIPTEN_KEEPALIVE void vq_wake() {
    if (game != nullptr) {
        game->host.wake();
    }
}

EMSCRIPTEN_KEEPALIVE void vq_click_button(const char* screen, const char* button) {
    if (game != nullptr) {
        game->host.clickButton(screen, button);
    }
}

EMSCRIPTEN_KEEPALIVE void vq_choose_menu_item(const char* screen, const char* item) {
    if (game != nullptr) {
        game->host.chooseMenuItem(screen, item);
    }
}

EMSCRIPTEN_KEEPALIVE void vq_ctrl_x(const char* screen) {
    if (game != nullptr) {
        game->host.pressCtrlX(screen);
    }
}

EMSCRIPTEN_KEEPALIVE void vq_click_client(const char* screen, double x, double y) {
    if (game != nullptr) {
        game->host.clickClient(screen, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void vq_set_away(int away) {
    if (game != nullptr) {
        game->host.setAway(away != 0);
    }
}

EMSCRIPTEN_KEEPALIVE void vq_music_ended(double generation) {
    if (game != nullptr) {
        const auto g = static_cast<std::uint64_t>(generation);
        game->host.dispatch([g] { game->sound.musicEnded(g); });
    }
}

}  // extern "C"
