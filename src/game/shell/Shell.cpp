/*
 * Runs the screen lifecycle. show() builds a screen's form on first use, tells the observer, runs
 * the Load handler and then marks the screen visible. unload() runs the Unload handler, tells the
 * observer and drops the form, and it ends the program once no screen is loaded. Each modal box
 * pauses the scheduler for exactly as long as the platform call runs, through a scoped guard. A
 * change to a play setting is passed on to every loaded screen.
 */
#include "shell/Shell.h"

namespace vq {

namespace {

// Game time stands still while a modal box is open, and the view hears of the box on both
// sides of it.
class OpenBox {
public:
    // Time stops before the view hears of the box, so what it draws under the box is final. The
    // destructor resumes even when the box call throws.
    OpenBox(Scheduler& s, ShellObserver& observer) : s_(s), observer_(observer) {
        s_.pause();
        observer_.boxOpening();
    }
    ~OpenBox() {
        s_.resume();
        observer_.boxClosed();
    }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

private:
    Scheduler& s_;
    ShellObserver& observer_;
};

}  // namespace

// observer_ starts at nobody_, whose handlers do nothing, so notifications have a target before
// setObserver is called.
Shell::Shell(Platform& platform, Scheduler& scheduler, Module1& state)
    : platform_(platform), scheduler_(scheduler), state_(state), observer_(&nobody_) {}

Shell::~Shell() = default;

void Shell::setKeyboardPlay(bool on) {
    if (on != keyboardPlay_) {
        keyboardPlay_ = on;
        announcements_.setKeepingUp(on);
        waysOfPlayingChanged();
    }
}

void Shell::setReaderListening(bool on) {
    if (on != readerListening_) {
        readerListening_ = on;
        waysOfPlayingChanged();
    }
}

void Shell::setMusicOn(bool on) {
    if (on != musicOn_) {
        musicOn_ = on;
        waysOfPlayingChanged();
    }
}

// With music on and both keyboard play and the reader on, this gives 0.25. With keyboard play off
// it gives 1, and with music off it gives 0.
float Shell::musicVolume() const {
    if (!musicOn_) {
        return 0.0F;
    }
    return keyboardPlay_ && readerListening_ ? kMusicUnderSpeech : 1.0F;
}

void Shell::waysOfPlayingChanged() {
    for (auto& s : screens_) {
        if (s && s->loaded()) {
            s->waysOfPlayingChanged();
        }
    }
}

void Shell::start() {
    show(ScreenId::Round);
}

void Shell::show(ScreenId id) {
    if (ended_) {
        return;
    }
    // The screen must have been installed first; an empty slot here is dereferenced.
    Screen& s = screen(id);
    if (!s.loaded()) {
        s.form_ = std::make_unique<Form>(scheduler_);
        s.build(*s.form_);
        // While loading_ is set, an unload() called from inside onLoad() sets
        // unloadedWhileLoading_. The check below then keeps a screen that has unloaded itself from
        // being marked visible.
        s.loading_ = true;
        s.unloadedWhileLoading_ = false;
        observer_->screenLoaded(s);
        s.onLoad();
        s.loading_ = false;
        // A screen unloaded by its own Load handler is neither shown nor loaded again here.
        if (s.unloadedWhileLoading_ || !s.loaded() || ended_) {
            return;
        }
    }
    // An already loaded screen skips the build and is only shown again.
    s.visible_ = true;
    observer_->screenShown(s);
}

void Shell::unload(ScreenId id) {
    if (ended_) {
        return;
    }
    Screen& s = screen(id);
    // unloading_ stops an Unload handler that unloads its own screen from running the handler
    // twice.
    if (!s.loaded() || s.unloading_) {
        return;
    }
    s.unloading_ = true;
    s.onUnload();
    s.unloading_ = false;
    // The handler may have ended the program, for example through exit(); end() has then already
    // run.
    if (ended_) {
        return;
    }
    if (s.loading_) {
        s.unloadedWhileLoading_ = true;
    }
    s.visible_ = false;
    observer_->screenUnloaded(s);
    s.form_.reset();
    // Only the window manager's close can take the last screen away: then the program ends.
    if (!anyLoaded()) {
        end();
    }
}

// Showing first keeps a screen loaded while `from` goes away, so anyLoaded() does not end the
// program between two screens.
void Shell::goTo(ScreenId from, ScreenId to) {
    show(to);
    unload(from);
}

void Shell::exit() {
    if (!ended_) {
        end();
    }
}

// The scheduler halts before the observer hears, so no tick runs during programEnded().
void Shell::end() {
    ended_ = true;
    scheduler_.halt();
    observer_->programEnded();
    platform_.exit.exitProgram();
}

bool Shell::anyLoaded() const {
    for (const auto& s : screens_) {
        if (s && s->loaded()) {
            return true;
        }
    }
    return false;
}

void Shell::information(const std::string& text, const std::string& title) {
    const OpenBox box(scheduler_, *observer_);
    platform_.boxes.information(text, title);
}

void Shell::message(const std::string& text, const std::string& title) {
    const OpenBox box(scheduler_, *observer_);
    platform_.boxes.message(text, title);
}

std::string Shell::input(const std::string& prompt, const std::string& title) {
    const OpenBox box(scheduler_, *observer_);
    return platform_.boxes.input(prompt, title);
}

// No box opens here, so game time runs on.
void Shell::beep() {
    platform_.boxes.beep();
}

}  // namespace vq
