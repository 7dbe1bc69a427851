#include "desktop/Announcer.h"

#include <QString>
#include <QWidget>

#include "desktop/ScreenAccessible.h"

namespace vq::desktop {

// Orca (43, on Qt 6.4, which has no announcement event) speaks an object that shows with the
// role of a notification, and one inside a status bar by its text alone; the window on view
// keeps such a status line (see ScreenAccessible.cpp). It speaks it whether the focus is on a
// button or on the window itself, as on the street.
void Announcer::say(QWidget* over, const std::string& text) {
    tellReaders(over, QString::fromStdString(text));
}

}  // namespace vq::desktop
