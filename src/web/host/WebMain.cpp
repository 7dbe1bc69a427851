// The browser edition's entry points: the page's scripts start the game and hand it what
// happens in the page through these functions, and ask it what the bytes of a picture are.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Game.h"
#include "history/InfoPage.h"
#include "shell/Geometry.h"
#include "shell/ScreenTable.h"
#include "time/ClockRandom.h"
#include "time/WallClock.h"
#include "web/host/JsPage.h"
#include "web/host/MediaFacts.h"
#include "web/host/MediaManifest.h"
#include "web/host/PageEvents.h"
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
    vq::web::WebHost host{game, page, wall, sound};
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

// Something happened in the page: the game takes its events (PageEvents.h).
EMSCRIPTEN_KEEPALIVE void vq_events() {
    if (game != nullptr) {
        game->host.receive(game->page.takeEvents());
    }
}

// 1 if Ctrl+X is the game's on the screen named, 0 if the browser may take it.
EMSCRIPTEN_KEEPALIVE int vq_takes_ctrl_x(const char* screen) {
    return game != nullptr && game->host.takesCtrlX(screen) ? 1 : 0;
}

// Every screen's name, the size of its client area in pixels and the built-in pictures it
// draws besides those of the round, a line each ("frmInfo 654 265 builtin/mugshots.jpg"): the
// page fetches the history pages' pictures ahead, during a round, in the rendition they will
// be drawn at, so that the whole game is kept for offline play once a round has been played.
EMSCRIPTEN_KEEPALIVE const char* vq_screen_sizes() {
    static std::string sizes;
    if (sizes.empty()) {
        for (const vq::ScreenId id : vq::kAllScreens) {
            const vq::ScreenDesign& design = vq::screenDesign(id);
            sizes += std::string(vq::screenName(id)) + " " +
                     std::to_string(design.client.width / vq::kTwipsPerPixel) + " " +
                     std::to_string(design.client.height / vq::kTwipsPerPixel);
            const bool history = id == vq::ScreenId::Info || id == vq::ScreenId::Info2 ||
                                 id == vq::ScreenId::Info3 || id == vq::ScreenId::Info4;
            for (const vq::BuiltInPicture& picture :
                 history ? vq::InfoPage::picturesOf(id) : std::vector<vq::BuiltInPicture>{}) {
                sizes += " " + vq::web::WebPictures::builtInUrl(picture.key);
            }
            sizes += "\n";
        }
    }
    return sizes.c_str();
}

// The picture type that a file's first `size` bytes show ("image/png"), or "".
EMSCRIPTEN_KEEPALIVE const char* vq_picture_type(const std::uint8_t* head, int size) {
    static std::string type;
    type = vq::web::pictureType({head, static_cast<std::size_t>(std::max(size, 0))});
    return type.c_str();
}

// A decoded frame of `frameSize` bytes in the browser's `format`, made opaque into `rgba`
// (width * height * 4 bytes). 1 if done, 0 if the frame has no alpha to undo.
EMSCRIPTEN_KEEPALIVE int vq_opaque_pixels(const char* format, const std::uint8_t* frame,
                                          int frameSize, int offset, int stride, int width,
                                          int height, std::uint8_t* rgba) {
    const vq::web::FrameLayout layout{static_cast<std::size_t>(std::max(offset, 0)),
                                      static_cast<std::size_t>(std::max(stride, 0)), width, height};
    const auto pixels = vq::web::opaquePixels(
        format, {frame, static_cast<std::size_t>(std::max(frameSize, 0))}, layout);
    if (!pixels) {
        return 0;
    }
    std::copy(pixels->begin(), pixels->end(), rgba);
    return 1;
}

}  // extern "C"
