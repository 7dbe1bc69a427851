/*
 * Two X11-only helpers: one sets window-manager state on a window before it is shown, so that it
 * stays out of the task bar and pager; the other is a native event filter that passes the id of
 * every destroyed X window to a callback. Both do nothing when Qt runs on another platform.
 */
#include "desktop/X11Window.h"

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vq::desktop {

namespace {

// Interns `name` with a blocking round trip (only_if_exists 0, so a new name is created); a
// missing reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t a = reply->atom;
    std::free(reply);  // NOLINT: xcb hands out malloc'ed replies
    return a;
}

}  // namespace

void keepOutOfTaskbar(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    xcb_connection_t* c = x11->connection();
    const auto id = static_cast<xcb_window_t>(window->winId());
    // Set on the unmapped window: Qt keeps states it does not manage when it maps it.
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t skip[] = {atom(c, "_NET_WM_STATE_SKIP_TASKBAR"),
                               atom(c, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, 2, skip);
    xcb_flush(c);
}

X11DestroyWatch::X11DestroyWatch(std::function<void(unsigned long)> destroyed)
    : destroyed_(std::move(destroyed)) {
    if (qGuiApp != nullptr && qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        installed_ = true;
    }
}

X11DestroyWatch::~X11DestroyWatch() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool X11DestroyWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Masking off the high bit also matches DestroyNotify events that a client sent with
    // SendEvent.
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
        destroyed_(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
    }
    // Always false, so Qt still handles the event itself.
    return false;
}

}  // namespace vq::desktop
