/*
 * Gives every screen its input handling. clickButton and chooseMenuItem look up a named control in
 * the screen's design, and pressCtrlX looks up the Ctrl+X menu item. The chosen item's Action goes
 * to perform, which turns each Command into a call on the shell or on the screen's own onPassword.
 */
#include "shell/Screen.h"

#include "shell/Shell.h"
#include "shell/Texts.h"

namespace vq {

Screen::Screen(Shell& shell, ScreenId id) : shell_(shell), id_(id) {}

Screen::~Screen() = default;

Module1& Screen::state() {
    return shell_.state();
}

void Screen::clickButton(std::string_view name) {
    if (!loaded() || shell_.ended()) {
        return;
    }
    for (const ButtonDesign& b : design().buttons) {
        // A disabled entry with the name is skipped, and the first enabled entry with that name
        // wins.
        if (b.name == name && b.enabled) {
            perform(b.click);
            return;
        }
    }
}

void Screen::chooseMenuItem(std::string_view name) {
    if (!loaded() || shell_.ended()) {
        return;
    }
    for (const MenuDesign& m : design().menus) {
        for (const MenuItemDesign& item : m.items) {
            if (item.name == name && item.enabled) {
                perform(item.choose);
                return;
            }
        }
    }
}

// Only the first item flagged ctrlX counts. It goes through chooseMenuItem, so the loaded and
// ended checks apply. If that item is disabled, nothing happens, even if another item is flagged.
void Screen::pressCtrlX() {
    for (const MenuDesign& m : design().menus) {
        for (const MenuItemDesign& item : m.items) {
            if (item.ctrlX) {
                chooseMenuItem(item.name);
                return;
            }
        }
    }
}

void Screen::perform(const Action& action) {
    switch (action.command) {
        case Command::None:
            break;
        case Command::GoTo:
            // The shell is given this screen's id as well as the target, so it knows which screen
            // is being left.
            shell_.goTo(id_, action.target);
            break;
        case Command::Exit:
            shell_.exit();
            break;
        case Command::Password:
            onPassword();
            break;
        case Command::HowToPlay:
            shell_.information(howToPlayText(), kHowToPlayTitle);
            break;
        case Command::About:
            shell_.information(aboutText(), kAboutTitle);
            break;
    }
}

}  // namespace vq
