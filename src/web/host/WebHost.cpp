#include "web/host/WebHost.h"

#include <algorithm>

#include "web/host/Page.h"

namespace vq::web {

WebHost::WebHost(Game& game, Page& page, const WallClock& wall)
    : game_(game), page_(page), clock_(game.scheduler(), wall) {
    clock_.setRearm([this] { arm(); });
    game_.shell().setObserver(this);
}

WebHost::~WebHost() {
    clock_.setRearm(nullptr);
    game_.shell().setObserver(nullptr);
}

void WebHost::dispatch(const std::function<void()>& handler) {
    if (ended() || boxDepth_ > 0) {
        return;
    }
    clock_.catchUp();
    if (ended()) {
        return;
    }
    handler();
    // What the handler asked to happen at once (the screen's refresh) happens before the page
    // is brought up to date, so that the next frame shows the input's effect.
    clock_.catchUp();
    sync();
    arm();
}

Screen* WebHost::onView(const std::string& screen) {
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

void WebHost::setAway(bool away) {
    pageAway_ = away;
    if (ended()) {
        return;
    }
    applyAway();
    sync();
}

void WebHost::wake() {
    if (ended() || boxDepth_ > 0) {
        return;  // the box's end arms the timer again
    }
    clock_.catchUp();
    sync();
    arm();
}

// Only the round waits for the player: it is the game screen's focus that counts, as on the
// desktop, and the pause belongs to the round.
void WebHost::applyAway() {
    const bool roundOnView =
        front_ == ScreenId::GameMain && game_.screen(ScreenId::GameMain).loaded();
    clock_.setAway(pageAway_ && roundOnView);
}

void WebHost::present(Screen& screen) {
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
    shownRevision_ = form->revision();
    std::vector<ControlView> now = controlsOf(s);
    const std::vector<std::size_t> changed = changedControls(shown_, now);
    shown_ = std::move(now);
    if (!changed.empty()) {
        page_.updateControls(s.design().name, changed, shown_, metersOf(s));
    }
}

void WebHost::arm() {
    if (ended()) {
        page_.cancelTimer();
        return;
    }
    const std::optional<Millis> delay = clock_.untilNextTick();
    if (!delay) {
        page_.cancelTimer();
        return;
    }
    page_.armTimer(std::min<Millis>(*delay, Millis{24} * 3600 * 1000));
}

void WebHost::screenShown(Screen& screen) {
    if (ended()) {
        return;
    }
    present(screen);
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
            present(other);
            break;
        }
    }
    applyAway();
}

// A box opens inside a handler or a tick: the page must show what changed before it, so that
// the box stands over what the player must see (the last second of a round under "You Win!").
void WebHost::boxOpening() {
    ++boxDepth_;
    sync();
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
