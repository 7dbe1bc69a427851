#include "web/host/JsPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "web/host/PageJson.h"

// The script's side of each call is a method of Module.page (src/web/page/).

// clang-format off
EM_JS(void, vq_js_show_screen, (const char* json), {
    Module.page.showScreen(UTF8ToString(json));
});
EM_JS(void, vq_js_update_controls, (const char* screen, const char* json, const char* meters), {
    Module.page.updateControls(UTF8ToString(screen), UTF8ToString(json), UTF8ToString(meters));
});
EM_JS(void, vq_js_remove_screen, (const char* screen), {
    Module.page.removeScreen(UTF8ToString(screen));
});
// The game asks for a box and waits for the player's answer, as it always has. A browser
// cannot block its only thread for that, so the wait is one of emscripten's Asyncify
// suspensions: the game's C++ stack is saved, the browser goes on running (painting the
// dialog, taking the player's keys), and when the dialog closes the stack is restored and the
// call returns here with the answer. The game's logic stays exactly as the desktop runs it.
// While the stack is suspended the page lets nothing else into the game (see page.js: input
// and wake-ups are dropped, the music's end and the player's comings and goings wait).
EM_ASYNC_JS(char*, vq_js_open_box, (int kind, const char* title, const char* text), {
    const answer = await Module.page.openBox(kind, UTF8ToString(title), UTF8ToString(text));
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
EM_JS(void, vq_js_play_music, (const char* url, double generation), {
    Module.page.playMusic(UTF8ToString(url), generation);
});
EM_JS(void, vq_js_stop_music, (), {
    Module.page.stopMusic();
});
EM_JS(void, vq_js_play_sound, (const char* url), {
    Module.page.playSound(UTF8ToString(url));
});
EM_JS(void, vq_js_arm_timer, (double delay), {
    Module.page.armTimer(delay);
});
EM_JS(void, vq_js_cancel_timer, (), {
    Module.page.cancelTimer();
});
// Fills size[0..1] and `why` for a picture the page fetched at start-up; returns 1 if it shows.
EM_JS(int, vq_js_picture, (const char* url, int* size, char* why, int whySize), {
    const status = Module.page.picture(UTF8ToString(url));
    HEAP32[size >> 2] = status.width | 0;
    HEAP32[(size >> 2) + 1] = status.height | 0;
    stringToUTF8(status.why || "", why, whySize);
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

void JsPage::showScreen(const ScreenView& screen) {
    vq_js_show_screen(toJson(screen).c_str());
}

void JsPage::updateControls(const std::string& screen, const std::vector<std::size_t>& indices,
                            const std::vector<ControlView>& controls,
                            const std::vector<MeterView>& meters) {
    vq_js_update_controls(screen.c_str(), toJson(indices, controls).c_str(),
                          toJson(meters).c_str());
}

void JsPage::removeScreen(const std::string& screen) {
    vq_js_remove_screen(screen.c_str());
}

std::optional<std::string> JsPage::openBox(BoxKind kind, const std::string& title,
                                           const std::string& text) {
    char* answer = vq_js_open_box(static_cast<int>(kind), title.c_str(), text.c_str());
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

void JsPage::playMusic(const std::string& url, std::uint64_t generation) {
    vq_js_play_music(url.c_str(), static_cast<double>(generation));
}

void JsPage::stopMusic() {
    vq_js_stop_music();
}

void JsPage::playSound(const std::string& url) {
    vq_js_play_sound(url.c_str());
}

void JsPage::armTimer(Millis delay) {
    vq_js_arm_timer(static_cast<double>(delay));
}

void JsPage::cancelTimer() {
    vq_js_cancel_timer();
}

PictureStatus JsPage::picture(const std::string& url) {
    int size[2] = {0, 0};
    char why[128] = {};
    PictureStatus status;
    status.ok = vq_js_picture(url.c_str(), size, why, static_cast<int>(sizeof why)) != 0;
    status.width = size[0];
    status.height = size[1];
    status.why = why;
    return status;
}

void JsPage::log(const std::string& line) {
    vq_js_log(line.c_str());
}

void JsPage::ended() {
    vq_js_ended();
}

}  // namespace vq::web
