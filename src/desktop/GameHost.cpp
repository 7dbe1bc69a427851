#include "desktop/GameHost.h"

#include <QAccessible>

#include "desktop/ScreenWindow.h"

namespace vq::desktop {

const WallClock& GameHost::steadyClock() {
    static const SteadyWallClock clock;
    return clock;
}

GameHost::GameHost(Game& game, const WallClock& wall)
    : game_(game), clock_(game.scheduler(), wall) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &GameHost::wake);
    clock_.setRearm([this] { arm(); });
    game_.shell().setObserver(this);
    QAccessible::installActivationObserver(this);
    readerActive_ = QAccessible::isActive();
    updateWaysOfPlaying();
}

GameHost::~GameHost() {
    QAccessible::removeActivationObserver(this);
    clock_.setRearm(nullptr);
    game_.shell().setObserver(nullptr);
    for (auto& w : windows_) {
        delete w.data();
    }
    for (auto& w : retired_) {
        delete w.data();
    }
}

void GameHost::dispatch(const std::function<void()>& handler) {
    clock_.runInput(handler);
    syncWindows();
    arm();
}

void GameHost::unloadFromWindow(ScreenId id) {
    game_.shell().unload(id);
}

void GameHost::windowActivationChanged(const ScreenWindow& window) {
    if (game_.shell().ended() || !front_ || this->window(*front_) != &window) {
        return;
    }
    presence_.setPlayerAway(!window.isActiveWindow());
    syncWindows();
}

void GameHost::wake() {
    clock_.catchUp();
    syncWindows();
    arm();
}

void GameHost::arm() {
    const std::optional<Millis> delay = clock_.untilNextWake();
    if (!delay) {
        timer_.stop();
        return;
    }
    timer_.start(static_cast<int>(*delay));
}

void GameHost::syncWindows() {
    for (auto& w : windows_) {
        if (w) {
            w->sync();
        }
    }
    announce();
}

void GameHost::announce() {
    if (const std::optional<std::string> text = game_.shell().announcements().take()) {
        announcer_.say(frontWindow(), *text);
    }
}

void GameHost::setKeyboardPlayAsked(bool asked) {
    keyboardPlayAsked_ = asked;
    updateWaysOfPlaying();
}

void GameHost::accessibilityActiveChanged(bool active) {
    readerActive_ = active;
    updateWaysOfPlaying();
}

void GameHost::updateWaysOfPlaying() {
    Shell& shell = game_.shell();
    const bool keyboard = keyboardPlayAsked_ || readerActive_;
    if (keyboard == shell.keyboardPlay() && readerActive_ == shell.readerListening()) {
        return;
    }
    shell.setKeyboardPlay(keyboard);
    // An active assistive technology is, as far as the desktop can tell, a screen reader
    // speaking to the player.
    shell.setReaderListening(readerActive_);
    for (auto& w : windows_) {
        if (w) {
            w->setAccessibleDescription(
                QString::fromStdString(w->screen().accessibleDescription()));
        }
    }
    // A screen may show what changed with them.
    syncWindows();
}

ScreenWindow* GameHost::window(ScreenId id) const {
    return windows_[static_cast<std::size_t>(id)].data();
}

QWidget* GameHost::frontWindow() const {
    if (front_) {
        ScreenWindow* w = window(*front_);
        if (w != nullptr && w->isVisible()) {
            return w;
        }
    }
    for (const auto& w : windows_) {
        if (w && w->isVisible()) {
            return w.data();
        }
    }
    return nullptr;
}

// A screen gets its window when it is first shown: the round's screen that the start-up passes
// through on its way to the title screen never needs one.
void GameHost::screenShown(Screen& screen) {
    auto& slot = windows_[static_cast<std::size_t>(screen.id())];
    if (!slot) {
        slot = new ScreenWindow(screen, *this);
    }
    front_ = screen.id();
    // The window brought to the front is the player's until it tells otherwise: a window
    // manager may never say (and none does offscreen).
    presence_.setPlayerAway(false);
    presence_.setOnView(&screen);
    slot->showInFront();
}

void GameHost::screenUnloaded(Screen& screen) {
    if (front_ == screen.id()) {
        front_.reset();
    }
    // The pause belonged to the screen that waited.
    presence_.setOnView(front_ ? &game_.screen(*front_) : nullptr);
    auto& slot = windows_[static_cast<std::size_t>(screen.id())];
    if (slot) {
        retire(slot);
        slot = nullptr;
    }
}

// A box opens inside a handler or a tick, before the event loop would repaint: paint what
// changed now, so that the box stands over what the player must see (the last second of a
// round under "You Win!").
void GameHost::boxOpening() {
    for (auto& w : windows_) {
        if (w) {
            w->paintNow();
        }
    }
    announce();  // the end of a round, before its box
}

// Without a window manager nobody hands the focus back when a box closes, and a round would
// wait for the player's next click: give it back to the screen the box stood over.
void GameHost::boxClosed() {
    if (QWidget* w = frontWindow()) {
        w->raise();
        w->activateWindow();
    }
}

// The window may be inside one of its own handlers: it goes once they have returned.
void GameHost::retire(ScreenWindow* window) {
    window->hide();
    window->deleteLater();
    std::erase_if(retired_, [](const QPointer<ScreenWindow>& w) { return w.isNull(); });
    retired_.emplace_back(window);
}

// A screen's window destroyed from outside would leave the screen loaded with no window, a
// round standing still and the title's music playing on.
void GameHost::x11WindowDestroyed(unsigned long destroyed) {
    for (const ScreenId id : kAllScreens) {
        ScreenWindow* w = window(id);
        if (w != nullptr && w->internalWinId() == destroyed) {
            // Not from inside Qt's event handling: the unload may open a box of its own.
            QMetaObject::invokeMethod(
                this, [this, id, gone = QPointer<ScreenWindow>(w)] { windowDestroyed(id, gone); },
                Qt::QueuedConnection);
        }
    }
}

void GameHost::windowDestroyed(ScreenId id, const QPointer<ScreenWindow>& gone) {
    if (gone.isNull() || window(id) != gone.data()) {
        return;  // unloaded meanwhile
    }
    dispatch([this, id] { unloadFromWindow(id); });
}

void GameHost::programEnded() {
    timer_.stop();
    for (auto& w : windows_) {
        if (w) {
            w->hide();
        }
    }
}

}  // namespace vq::desktop
