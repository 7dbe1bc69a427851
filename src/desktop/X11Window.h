#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <functional>

class QWidget;

namespace vq::desktop {

// Asks the window manager to leave the window out of the task bar. Call before the window is
// first shown; does nothing off X11.
void keepOutOfTaskbar(QWidget* window);

// Qt's X11 plugin only sees a window unmapped (as when it is minimised) when another client of
// the X server destroys it, and would go on drawing into nothing. The X server's DestroyNotify is
// the one sure sign: this watch tells `destroyed` the X window's id, from inside Qt's event
// handling. It watches only while it lives, and only on X11.
class X11DestroyWatch : public QAbstractNativeEventFilter {
public:
    explicit X11DestroyWatch(std::function<void(unsigned long window)> destroyed);
    ~X11DestroyWatch() override;
    X11DestroyWatch(const X11DestroyWatch&) = delete;
    X11DestroyWatch& operator=(const X11DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::function<void(unsigned long)> destroyed_;
    bool installed_ = false;
};

}  // namespace vq::desktop
