#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "time/Scheduler.h"
#include "web/host/MediaFacts.h"
#include "web/host/PageEvents.h"
#include "web/host/ScreenView.h"

namespace vq::web {

enum class BoxKind { Information, Message, Input };
// The kind's name as the page knows it ("information", "message", "input").
const char* boxKindName(BoxKind kind);

// What the page knows of a run-time picture, which it fetched and decoded once at start-up: a
// browser cannot read a file when the game asks for it, only ahead of time.
struct PictureStatus {
    bool ok = false;
    int width = 0;
    int height = 0;
    MediaFailure failure;  // when not ok
};

// The page the game is shown in: everything the web host asks of the browser. The browser
// edition implements it in JavaScript; tests implement it with a recording fake.
//
// The page reports what happens in it (PageEvents.h) to its listener, the host, in order and
// without leaving anything out. While a box is open the game waits inside openBox() and the
// page cannot reach it: it keeps what happens meanwhile and hands it all to the listener once
// the box has closed, before openBox() returns.
class Page {
public:
    virtual ~Page() = default;

    virtual void setListener(PageListener* listener) = 0;

    // Puts the screen on view in place of whatever was there, the focus on its first button.
    virtual void showScreen(const ScreenView& screen) = 0;
    // New values for some controls of the screen on view (`indices` into its controls), and
    // its meters as they stand.
    virtual void updateControls(const std::string& screen, const std::vector<std::size_t>& indices,
                                const std::vector<ControlView>& controls,
                                const std::vector<MeterView>& meters) = 0;
    // The screen is gone: if it is on view, the page shows nothing until the next screen.
    virtual void removeScreen(const std::string& screen) = 0;
    // What a screen reader is told the screen on view is, anew (keyboard play adds its keys).
    virtual void describeScreen(const std::string& screen, const std::string& description) = 0;
    // Says `text` to a screen reader, politely, after whatever it is saying: each time, even
    // when the same words come again.
    virtual void announce(const std::string& text) = 0;

    // A modal box over the screen on view. Returns once the player has dismissed it (and the
    // listener has heard what happened meanwhile): the typed text for an input box's OK,
    // nothing for its Cancel (and for the other boxes).
    virtual std::optional<std::string> openBox(BoxKind kind, const std::string& title,
                                               const std::string& text) = 0;
    virtual void beep() = 0;

    // The title music: starts the track at `url` from its beginning, in place of any other, at
    // `volume` (0 silent to 1 as recorded). The page reports its length, or why it cannot play
    // it, and its end, each with the same generation.
    virtual void playMusic(const std::string& url, std::uint64_t generation, float volume) = 0;
    virtual void stopMusic() = 0;
    // The track started last is heard at `volume` from now on, at once.
    virtual void setMusicVolume(float volume) = 0;
    // A short sound, started at once over whatever plays, from `balance` across the stereo field
    // (-1 left, 0 the middle, 1 right), at `volume` (0 silent to 1 as recorded). The page decodes
    // each short sound of the site once, ahead of time, and reports its length or why it cannot
    // play it.
    virtual void playSound(const std::string& url, float balance, float volume) = 0;

    // The one timer: wakes the host after `delay` milliseconds, in place of any earlier arming.
    virtual void armTimer(Millis delay) = 0;
    virtual void cancelTimer() = 0;

    // A run-time picture the page fetched at start-up; nothing if it holds none at `url`.
    virtual std::optional<PictureStatus> picture(const std::string& url) = 0;
    // One line for the browser's console, where the desktop writes to stderr.
    virtual void log(const std::string& line) = 0;
    // The game has ended: the page shows so, with a way to play again.
    virtual void ended() = 0;
};

}  // namespace vq::web
