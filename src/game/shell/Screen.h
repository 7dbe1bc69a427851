#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Form.h"
#include "shell/ScreenTable.h"

namespace vq {

class Shell;
struct Module1;

// One of the six screens: its layout, its handlers and its screen-level variables. The
// object lives for the whole run; its controls (the Form) exist only while it is loaded.
class Screen {
public:
    Screen(Shell& shell, ScreenId id);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    ScreenId id() const { return id_; }
    const ScreenDesign& design() const { return screenDesign(id_); }
    bool loaded() const { return form_ != nullptr; }
    bool visible() const { return visible_; }
    // The controls, while loaded.
    const Form* form() const { return form_.get(); }

    // Input forwarded by the view. Disabled buttons and items do nothing; a name that the
    // screen's design does not have throws std::invalid_argument.
    void clickButton(std::string_view name);
    void chooseMenuItem(std::string_view name);
    // The Ctrl+X key: chooses the menu item that carries the shortcut, if any.
    void pressCtrlX();
    // A click on the client area, at a place in twips, that no button took.
    virtual void clickClient(TwipPoint /*where*/) {}
    // A number key, 1 to 9 (the top row or the keypad), that no button took. Only the street
    // takes any, and only in keyboard play.
    virtual void pressNumberKey(int /*number*/) {}
    // A screen reader's command: `action` ("shoot") done to the control `control` as the mouse
    // does it, a click at its middle; only while that control is on view and offers that very
    // action (a gangster shot a moment ago is no longer there to shoot, and the command is not
    // a missed shot). Returns whether it was done.
    bool performAction(std::string_view control, std::string_view action);

    // Which screen this is, for a screen reader: its design's words, and how to play it where
    // the player's way of playing adds to it.
    virtual std::string accessibleDescription() const { return design().description; }
    // The controls whose texts a screen reader reads, in order, when the screen comes on view,
    // before the button that has the focus: a history page's story. None elsewhere.
    virtual std::vector<std::string> readOnArrival() const { return {}; }
    // Keyboard play, the screen reader or the music switch changed while the screen is loaded.
    virtual void waysOfPlayingChanged() {}

protected:
    Shell& shell() { return shell_; }
    const Shell& shell() const { return shell_; }
    Module1& state();

    // Builds the controls of a fresh load from the screen's layout.
    virtual void build(Form& form) = 0;
    virtual void onLoad() {}
    virtual void onUnload() {}
    virtual void onPassword() {}

private:
    friend class Shell;
    void perform(const Action& action);

    Shell& shell_;
    ScreenId id_;
    std::unique_ptr<Form> form_;
    bool visible_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool unloadedWhileLoading_ = false;
};

}  // namespace vq
