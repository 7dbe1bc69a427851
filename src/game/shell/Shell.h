#pragma once

#include <array>
#include <memory>
#include <string>

#include "shell/Platform.h"
#include "shell/Screen.h"
#include "time/Scheduler.h"
#include "view/Announcements.h"

namespace vq {

struct Module1;

// The title music under a screen reader's speech in keyboard play: 12 dB down.
inline constexpr float kMusicUnderSpeech = 0.25F;

// What a view follows: screens coming and going, and the end of the program.
class ShellObserver {
public:
    virtual ~ShellObserver() = default;
    // The screen's controls exist and its Load handler is about to run.
    virtual void screenLoaded(Screen& /*screen*/) {}
    // The screen is visible and should come to the front as the active window.
    virtual void screenShown(Screen& /*screen*/) {}
    // The screen's Unload handler has run; its controls are about to be destroyed.
    virtual void screenUnloaded(Screen& /*screen*/) {}
    // A modal box is about to open over the screen on view: what the screens show must be up
    // to date under it. Game time already stands still.
    virtual void boxOpening() {}
    // The box has closed: the screen that opened it takes the player's input again.
    virtual void boxClosed() {}
    virtual void programEnded() {}
};

// The screen set and the steps by which screens change hands: show, unload, go to, exit, and
// the modal boxes, which stop game time while they are open.
class Shell {
public:
    Shell(Platform& platform, Scheduler& scheduler, Module1& state);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    template <typename T, typename... Args>
    T& install(Args&&... args) {
        auto screen = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T& ref = *screen;
        screens_[static_cast<std::size_t>(ref.id())] = std::move(screen);
        return ref;
    }

    Screen& screen(ScreenId id) { return *screens_[static_cast<std::size_t>(id)]; }
    void setObserver(ShellObserver* observer) { observer_ = observer; }

    // The program's start: show the start-up screen.
    void start();

    void show(ScreenId id);
    void unload(ScreenId id);
    // Shows `to`, then unloads `from`.
    void goTo(ScreenId from, ScreenId to);
    void exit();
    bool ended() const { return ended_; }

    void information(const std::string& text, const std::string& title);
    void message(const std::string& text, const std::string& title);
    std::string input(const std::string& prompt, const std::string& title);
    void beep();

    // What the game tells a screen reader as it plays; the host says it.
    Announcements& announcements() { return announcements_; }

    // Keyboard play: the number keys 1 to 5 shoot at the street's five places, each place has
    // a sound of its own, and what a screen reader hears keeps up with the round. Off unless
    // the player's host switches it on.
    bool keyboardPlay() const { return keyboardPlay_; }
    void setKeyboardPlay(bool on);
    // A screen reader speaks to the player (as far as the host can tell): in keyboard play,
    // the title music steps back to leave room for its speech.
    bool readerListening() const { return readerListening_; }
    void setReaderListening(bool on);
    // The player's own switch for the title music (the browser's "Music"): on at start.
    bool musicOn() const { return musicOn_; }
    void setMusicOn(bool on);
    // How loud the title music plays, 0 to 1, by the three settings above.
    float musicVolume() const;

    Platform& platform() { return platform_; }
    Scheduler& scheduler() { return scheduler_; }
    Module1& state() { return state_; }

private:
    bool anyLoaded() const;
    void end();

    Platform& platform_;
    Scheduler& scheduler_;
    Module1& state_;
    std::array<std::unique_ptr<Screen>, kAllScreens.size()> screens_;
    ShellObserver* observer_ = nullptr;
    ShellObserver nobody_;
    Announcements announcements_{scheduler_};
    // One of the settings above changed: the loaded screens follow it.
    void waysOfPlayingChanged();

    bool keyboardPlay_ = false;
    bool readerListening_ = false;
    bool musicOn_ = true;
    bool ended_ = false;
};

}  // namespace vq
