#pragma once

#include <string>

class QWidget;

namespace vq::desktop {

// Says the game's announcements (see Announcements.h) to a screen reader, over the window on
// view.
class Announcer {
public:
    void say(QWidget* over, const std::string& text);
};

}  // namespace vq::desktop
