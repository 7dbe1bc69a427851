#include "web/host/WebHost.h"

#include <type_traits>

#include "web/host/Page.h"
#include "web/host/WebSound.h"

namespace vq::web {

WebHost::WebHost(Game& game, Page& page, const WallClock& wall, WebSound& sound)
    : game_(game), page_(page), sound_(sound), clock_(game.scheduler(), wall) {
    clock_.setRearm([this] { arm(); });
    game_.shell().setObserver(this);
    page_.setListener(this);
}

WebHost::~WebHost() {
    page_.setListener(nullptr);
    clock_.setRearm(nullptr);
    game_.shell().setObserver(nullptr);
}

void WebHost::receive(const std::vector<PageEvent>& events) {
    for (const PageEvent& event : events) {
        if (boxDepth_ > 0) {
            holdOrDrop(event);
        } else {
            handle(event);
        }
    }
}

void WebHost::handle(const PageEvent& event) {
    std::visit(
        [this](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ButtonClicked>) {
                clickButton(e.screen, e.button);
            } else if constexpr (std::is_same_v<E, MenuItemChosen>) {
                chooseMenuItem(e.screen, e.item);
            } else if constexpr (std::is_same_v<E, CtrlXPressed>) {
                pressCtrlX(e.screen);
            } else if constexpr (std::is_same_v<E, ClientPressed>) {
                // Only the main button shoots, as on the desktop.
                if (e.button == 0) {
                    clickClient(e.screen, e.x, e.y);
                }
            } else if constexpr (std::is_same_v<E, NumberKeyPressed>) {
                pressNumberKey(e.screen, e.number);
            } else if constexpr (std::is_same_v<E, ActionPerformed>) {
                perform(e.screen, e.control, e.action);
            } else if constexpr (std::is_same_v<E, KeyboardPlaySet>) {
                setKeyboardPlay(e.on);
            } else if constexpr (std::is_same_v<E, MusicSet>) {
                setMusicOn(e.on);
            } else if constexpr (std::is_same_v<E, TimerFired>) {
                wake();
            } else if constexpr (std::is_same_v<E, PresenceChanged>) {
                setAway(e.away());
            } else if constexpr (std::is_same_v<E, MusicEnded>) {
                dispatch([this, &e] { sound_.musicEnded(e.generation); });
            } else if constexpr (std::is_same_v<E, SoundLoaded>) {
                sound_.loaded(e);
            } else if constexpr (std::is_same_v<E, SoundFailed>) {
                sound_.failed(e);
            }
        },
        event);
}

void WebHost::holdOrDrop(const PageEvent& event) {
    if (const auto* presence = std::get_if<PresenceChanged>(&event)) {
        heldAway_ = presence->away();
    } else if (const auto* end = std::get_if<MusicEnded>(&event)) {
        heldMusicEnds_.push_back(end->generation);
    } else if (std::holds_alternative<SoundLoaded>(event) ||
               std::holds_alternative<SoundFailed>(event) ||
               std::holds_alternative<KeyboardPlaySet>(event) ||
               std::holds_alternative<MusicSet>(event)) {
        // News of a file, or the player's way of playing, not input: neither runs a handler,
        // and the switch the player made stays made.
        handle(event);
    }
}

// Once the input or tick that opened the box has run to its end: the player's coming or going
// first, then the music's ends in order. An end may open another box; what comes under that
// one is kept in turn.
void WebHost::applyHeld() {
    if (applyingHeld_ || running_ > 0 || boxDepth_ > 0) {
        return;
    }
    applyingHeld_ = true;
    while (boxDepth_ == 0 && (heldAway_ || !heldMusicEnds_.empty())) {
        if (heldAway_) {
            const bool away = *heldAway_;
            heldAway_.reset();
            setAway(away);
            continue;
        }
        const std::uint64_t generation = heldMusicEnds_.front();
        heldMusicEnds_.erase(heldMusicEnds_.begin());
        dispatch([this, generation] { sound_.musicEnded(generation); });
    }
    applyingHeld_ = false;
}

bool WebHost::takesCtrlX(const std::string& screen) const {
    const Screen* s = onView(screen);
    return s != nullptr && ctrlXItem(s->design()) != nullptr;
}

void WebHost::dispatch(const std::function<void()>& handler) {
    if (ended() || boxDepth_ > 0) {
        return;
    }
    ++running_;
    clock_.runInput([this, &handler] {
        // A tick caught up before it may have ended the program.
        if (!ended()) {
            handler();
        }
    });
    sync();
    arm();
    announce();
    --running_;
    applyHeld();
}

Screen* WebHost::onView(const std::string& screen) const {
    if (!front_) {
        return nullptr;
    }
    Screen& s = game_.screen(*front_);
    return (s.loaded() && screen == s.design().name) ? &s : nullptr;
}

void WebHost::clickButton(const std::string& screen, const std::string& button) {
    dispatch([this, &screen, &button] {
        if (Screen* s = onView(screen)) {
            s->clickButton(button);
        }
    });
}

void WebHost::chooseMenuItem(const std::string& screen, const std::string& item) {
    dispatch([this, &screen, &item] {
        if (Screen* s = onView(screen)) {
            s->chooseMenuItem(item);
        }
    });
}

void WebHost::pressCtrlX(const std::string& screen) {
    dispatch([this, &screen] {
        if (Screen* s = onView(screen)) {
            s->pressCtrlX();
        }
    });
}

void WebHost::clickClient(const std::string& screen, double x, double y) {
    dispatch([this, &screen, x, y] {
        if (Screen* s = onView(screen)) {
            s->clickClient(twipsAt(x, y));
        }
    });
}

void WebHost::pressNumberKey(const std::string& screen, int number) {
    dispatch([this, &screen, number] {
        if (Screen* s = onView(screen)) {
            s->pressNumberKey(number);
        }
    });
}

void WebHost::perform(const std::string& screen, const std::string& control,
                      const std::string& action) {
    dispatch([this, &screen, &control, &action] {
        if (Screen* s = onView(screen)) {
            s->performAction(control, action);
        }
    });
}

void WebHost::setKeyboardPlay(bool on) {
    if (ended()) {
        return;
    }
    game_.shell().setKeyboardPlay(on);
    game_.shell().setReaderListening(on);
    if (front_) {
        const Screen& s = game_.screen(*front_);
        if (s.loaded()) {
            page_.describeScreen(s.design().name, s.accessibleDescription());
        }
    }
    // The screen on view may show what changed with it.
    sync();
}

void WebHost::setMusicOn(bool on) {
    if (ended()) {
        return;
    }
    game_.shell().setMusicOn(on);
    sync();
}

void WebHost::setAway(bool away) {
    if (ended()) {
        return;
    }
    presence_.setPlayerAway(away);
    sync();
}

void WebHost::wake() {
    if (ended() || boxDepth_ > 0) {
        return;  // the box's end arms the timer again
    }
    ++running_;
    clock_.catchUp();
    sync();
    arm();
    announce();
    --running_;
    applyHeld();
}

void WebHost::applyAway() {
    presence_.setOnView(front_ ? &game_.screen(*front_) : nullptr);
}

void WebHost::showOnPage(Screen& screen) {
    front_ = screen.id();
    ScreenView view = viewOf(screen);
    shown_ = view.controls;
    shownRevision_ = screen.form()->revision();
    page_.showScreen(view);
}

void WebHost::sync() {
    if (ended() || !front_) {
        return;
    }
    const Screen& s = game_.screen(*front_);
    const Form* form = s.form();
    if (form == nullptr || form->revision() == shownRevision_) {
        return;
    }
    const std::vector<std::size_t> changed =
        changedControls(s, shown_, form->changesSince(shownRevision_));
    shownRevision_ = form->revision();
    if (!changed.empty()) {
        page_.updateControls(s.design().name, changed, shown_, metersOf(s));
    }
}

void WebHost::arm() {
    if (ended()) {
        page_.cancelTimer();
        return;
    }
    const std::optional<Millis> delay = clock_.untilNextWake();
    if (!delay) {
        page_.cancelTimer();
        return;
    }
    page_.armTimer(*delay);
}

void WebHost::announce() {
    if (ended()) {
        return;
    }
    if (const std::optional<std::string> text = game_.shell().announcements().take()) {
        page_.announce(*text);
    }
}

void WebHost::screenShown(Screen& screen) {
    if (ended()) {
        return;
    }
    showOnPage(screen);
    applyAway();
}

void WebHost::screenUnloaded(Screen& screen) {
    if (front_ != screen.id()) {
        applyAway();
        return;
    }
    front_.reset();
    shown_.clear();
    page_.removeScreen(screen.design().name);
    // Should another screen still be up, it comes to the front.
    for (ScreenId id : kAllScreens) {
        Screen& other = game_.screen(id);
        if (id != screen.id() && other.loaded() && other.visible()) {
            showOnPage(other);
            break;
        }
    }
    applyAway();
}

// A box opens inside a handler or a tick: the page must show what changed before it, so that
// the box stands over what the player must see (the last second of a round under "You Win!"),
// and a screen reader must hear what led to it (the round's end) as the box opens.
void WebHost::boxOpening() {
    ++boxDepth_;
    sync();
    announce();
    page_.cancelTimer();
}

void WebHost::boxClosed() {
    if (boxDepth_ > 0) {
        --boxDepth_;
    }
}

void WebHost::programEnded() {
    front_.reset();
    page_.cancelTimer();
}

}  // namespace vq::web
