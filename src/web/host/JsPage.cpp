#include "web/host/JsPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "web/host/PageEvents.h"
#include "web/host/PageValues.h"
#include "web/host/ValTree.h"

// The script's side of each call is a method of Module.page (src/web/page/main.js). Screens and
// events cross as the page's own JavaScript values (ValTree.h); the rest as numbers and UTF-8.

// clang-format off
EM_JS(void, vq_js_remove_screen, (const char* screen), {
    Module.page.removeScreen(UTF8ToString(screen));
});
EM_JS(void, vq_js_describe_screen, (const char* screen, const char* description), {
    Module.page.describeScreen(UTF8ToString(screen), UTF8ToString(description));
});
EM_JS(void, vq_js_announce, (const char* text), {
    Module.page.announce(UTF8ToString(text));
});
// The game asks for a box and waits for the player's answer, as it always has. A browser
// cannot block its only thread for that, so the wait is one of emscripten's Asyncify
// suspensions: the game's C++ stack is saved, the browser goes on running (painting the
// dialog, taking the player's keys), and when the dialog closes the stack is restored and the
// call returns here with the answer. The game's logic stays exactly as the desktop runs it.
// While the stack is suspended nothing may call into the game: the page keeps every event that
// comes meanwhile, and JsPage::openBox takes them as soon as the stack is back.
EM_ASYNC_JS(char*, vq_js_open_box, (const char* kind, const char* title, const char* text), {
    const answer = await Module.page.openBox(UTF8ToString(kind), UTF8ToString(title),
                                             UTF8ToString(text));
    if (answer === null || answer === undefined) {
        return 0;
    }
    const size = lengthBytesUTF8(answer) + 1;
    const out = _malloc(size);
    stringToUTF8(answer, out, size);
    return out;
});
EM_JS(void, vq_js_beep, (), {
    Module.page.beep();
});
EM_JS(void, vq_js_play_music, (const char* url, double generation, double volume), {
    Module.page.playMusic(UTF8ToString(url), generation, volume);
});
EM_JS(void, vq_js_stop_music, (), {
    Module.page.stopMusic();
});
EM_JS(void, vq_js_set_music_volume, (double volume), {
    Module.page.setMusicVolume(volume);
});
EM_JS(void, vq_js_play_sound, (const char* url, double balance, double volume), {
    Module.page.playSound(UTF8ToString(url), balance, volume);
});
EM_JS(void, vq_js_arm_timer, (double delay), {
    Module.page.armTimer(delay);
});
EM_JS(void, vq_js_cancel_timer, (), {
    Module.page.cancelTimer();
});
// What the page found of a picture it fetched at start-up: 1 if it shows, with its size in
// facts[0..1]; 0 if not, with the server's status in facts[2] and facts[3] 1 if it was no
// picture the browser could decode; -1 if the page has nothing at that address.
EM_JS(int, vq_js_picture, (const char* url, int* facts), {
    const status = Module.page.picture(UTF8ToString(url));
    if (!status) {
        return -1;
    }
    HEAP32[facts >> 2] = status.width | 0;
    HEAP32[(facts >> 2) + 1] = status.height | 0;
    HEAP32[(facts >> 2) + 2] = typeof status.failed === "number" ? status.failed : 0;
    HEAP32[(facts >> 2) + 3] = status.failed === "decode" ? 1 : 0;
    return status.ok ? 1 : 0;
});
EM_JS(void, vq_js_log, (const char* line), {
    Module.page.log(UTF8ToString(line));
});
EM_JS(void, vq_js_ended, (), {
    Module.page.ended();
});
// clang-format on

namespace vq::web {

namespace {

emscripten::val page() {
    return emscripten::val::module_property("page");
}

}  // namespace

void JsPage::showScreen(const ScreenView& screen) {
    ValTree tree;
    page().call<void>("showScreen", PageValues(tree).screen(screen));
}

void JsPage::updateControls(const std::string& screen, const std::vector<std::size_t>& indices,
                            const std::vector<ControlView>& controls,
                            const std::vector<MeterView>& meters) {
    ValTree tree;
    PageValues values(tree);
    page().call<void>("updateControls", screen, values.update(indices, controls),
                      values.meters(meters));
}

std::vector<PageEvent> JsPage::takeEvents() {
    ValTree tree;
    return eventsOf(tree, page().call<emscripten::val>("takeEvents"));
}

void JsPage::removeScreen(const std::string& screen) {
    vq_js_remove_screen(screen.c_str());
}

void JsPage::describeScreen(const std::string& screen, const std::string& description) {
    vq_js_describe_screen(screen.c_str(), description.c_str());
}

void JsPage::announce(const std::string& text) {
    vq_js_announce(text.c_str());
}

std::optional<std::string> JsPage::openBox(BoxKind kind, const std::string& title,
                                           const std::string& text) {
    char* answer = vq_js_open_box(boxKindName(kind), title.c_str(), text.c_str());
    // The box has closed, but for the game it stays open until this returns: what happened
    // meanwhile is heard as having come under the box.
    const std::vector<PageEvent> meanwhile = takeEvents();
    if (listener_ != nullptr && !meanwhile.empty()) {
        listener_->receive(meanwhile);
    }
    if (answer == nullptr) {
        return std::nullopt;
    }
    std::string out(answer);
    std::free(answer);
    return out;
}

void JsPage::beep() {
    vq_js_beep();
}

void JsPage::playMusic(const std::string& url, std::uint64_t generation, float volume) {
    vq_js_play_music(url.c_str(), static_cast<double>(generation), static_cast<double>(volume));
}

void JsPage::stopMusic() {
    vq_js_stop_music();
}

void JsPage::setMusicVolume(float volume) {
    vq_js_set_music_volume(static_cast<double>(volume));
}

void JsPage::playSound(const std::string& url, float balance, float volume) {
    vq_js_play_sound(url.c_str(), static_cast<double>(balance), static_cast<double>(volume));
}

void JsPage::armTimer(Millis delay) {
    vq_js_arm_timer(static_cast<double>(delay));
}

void JsPage::cancelTimer() {
    vq_js_cancel_timer();
}

std::optional<PictureStatus> JsPage::picture(const std::string& url) {
    int facts[4] = {0, 0, 0, 0};
    const int shows = vq_js_picture(url.c_str(), facts);
    if (shows < 0) {
        return std::nullopt;
    }
    PictureStatus status;
    status.ok = shows != 0;
    status.width = facts[0];
    status.height = facts[1];
    status.failure.httpStatus = facts[2];
    status.failure.undecodable = facts[3] != 0;
    return status;
}

void JsPage::log(const std::string& line) {
    vq_js_log(line.c_str());
}

void JsPage::ended() {
    vq_js_ended();
}

}  // namespace vq::web
