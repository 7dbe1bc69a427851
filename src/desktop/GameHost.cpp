#include "desktop/GameHost.h"

#include <xcb/xcb.h>
#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>

#include "desktop/ScreenWindow.h"

namespace vq::view {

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
    if (qGuiApp != nullptr && qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
}

GameHost::~GameHost() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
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
    clock_.catchUp();
    handler();
    syncWindows();
    arm();
}

void GameHost::unloadFromWindow(ScreenId id) {
    game_.shell().unload(id);
}

void GameHost::setAway(bool away) {
    if (game_.shell().ended()) {
        return;
    }
    clock_.setAway(away);
    syncWindows();
}

void GameHost::wake() {
    clock_.catchUp();
    syncWindows();
    arm();
}

void GameHost::arm() {
    const std::optional<Millis> delay = clock_.untilNextTick();
    if (!delay) {
        timer_.stop();
        return;
    }
    timer_.start(static_cast<int>(std::min<Millis>(*delay, 24L * 3600 * 1000)));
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

// A screen gets its window when it is first shown: the game screen that the start-up passes
// through on its way to the title screen never needs one.
void GameHost::screenShown(Screen& screen) {
    auto& slot = windows_[static_cast<std::size_t>(screen.id())];
    if (!slot) {
        slot = new ScreenWindow(screen, *this);
    }
    front_ = screen.id();
    slot->showInFront();
}

void GameHost::screenUnloaded(Screen& screen) {
    if (screen.design().waitsForPlayer) {
        setAway(false);  // the pause belonged to the screen that waited
    }
    if (front_ == screen.id()) {
        front_.reset();
    }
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

// Qt's X11 plugin only sees the window unmapped (as when it is minimised) and would go on
// drawing into nothing: the screen would stay loaded with no window, a round standing still
// and the title's music playing on. The X server's DestroyNotify is the one sure sign.
bool GameHost::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    for (const ScreenId id : kAllScreens) {
        ScreenWindow* w = window(id);
        if (w != nullptr && w->internalWinId() == destroyed->window) {
            // Not from inside Qt's event handling: the unload may open a box of its own.
            QMetaObject::invokeMethod(
                this, [this, id, gone = QPointer<ScreenWindow>(w)] { windowDestroyed(id, gone); },
                Qt::QueuedConnection);
        }
    }
    return false;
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

}  // namespace vq::view
