#pragma once

#include <functional>
#include <string>

#include "shell/Platform.h"

class QWidget;

namespace vq::desktop {

// The modal boxes as Qt dialogs, centred over the screen on view.
class QtBoxes : public Boxes {
public:
    void information(const std::string& text, const std::string& title) override;
    void message(const std::string& text, const std::string& title) override;
    std::string input(const std::string& prompt, const std::string& title) override;
    void beep() override;

    // Gives the window over which a box opens (the host's screen on view).
    void setOwner(std::function<QWidget*()> owner) { owner_ = std::move(owner); }

private:
    QWidget* owner() const;
    void showBox(int icon, const std::string& text, const std::string& title) const;

    std::function<QWidget*()> owner_;
};

// Ends the event loop; the windows are already gone.
class QtExit : public ProgramExit {
public:
    void exitProgram() override;
};

}  // namespace vq::desktop
