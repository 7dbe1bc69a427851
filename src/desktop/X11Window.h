#pragma once

class QWidget;

namespace vq::view {

// Asks the window manager to leave the window out of the task bar. Call before the window is
// first shown; does nothing off X11.
void keepOutOfTaskbar(QWidget* window);

}  // namespace vq::view
