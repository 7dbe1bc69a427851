/*
 * Turns input forwarded by a view into the actions of the screen's static design. Buttons and menu
 * items are found by name in the design, and an unknown name throws before any other check, even
 * on an unloaded screen. A known one acts only while the screen is loaded, the shell has not ended
 * and the item is enabled. perform() then hands the action to the Shell, while reader commands
 * become clicks on the client area.
 */
#include "shell/Screen.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "shell/Shell.h"
#include "shell/Texts.h"

namespace vq {

Screen::Screen(Shell& shell, ScreenId id) : shell_(shell), id_(id) {}

Screen::~Screen() = default;

Module1& Screen::state() {
    return shell_.state();
}

namespace {

// Views forward only the names of the screen's own design: any other name is a mistake in the
// program, not something a player can do.
[[noreturn]] void noSuchControl(const char* kind, std::string_view name, const char* screen) {
    throw std::invalid_argument(std::string("no ") + kind + " \"" + std::string(name) + "\" on " +
                                screen);
}

}  // namespace

void Screen::clickButton(std::string_view name) {
    const auto& buttons = design().buttons;
    const auto it = std::find_if(buttons.begin(), buttons.end(),
                                 [name](const ButtonDesign& b) { return b.name == name; });
    if (it == buttons.end()) {
        noSuchControl("button", name, design().name);
    }
    if (loaded() && !shell_.ended() && it->enabled) {
        perform(it->click);
    }
}

void Screen::chooseMenuItem(std::string_view name) {
    for (const MenuDesign& m : design().menus) {
        for (const MenuItemDesign& item : m.items) {
            // The first item with the name across all menus decides; once it is found the call
            // returns, even when that item is disabled.
            if (item.name != name) {
                continue;
            }
            if (loaded() && !shell_.ended() && item.enabled) {
                perform(item.choose);
            }
            return;
        }
    }
    noSuchControl("menu item", name, design().name);
}

bool Screen::performAction(std::string_view control, std::string_view action) {
    if (!loaded() || shell_.ended() || action.empty()) {
        return false;
    }
    const Control* c = form_->find(control);
    // A hidden control or a different action refuses the command, so a stale command is not turned
    // into a click at a place where the control no longer is.
    if (c == nullptr || !c->visible() || c->action() != action) {
        return false;
    }
    // The halves are integer: a rect {1000, 2000, 300, 151} is clicked at (1150, 2075). True means
    // the click was passed on, whatever clickClient does with it.
    clickClient(c->rect().middle());
    return true;
}

void Screen::pressCtrlX() {
    if (const MenuItemDesign* item = ctrlXItem(design())) {
        // Going by name reuses chooseMenuItem's loaded, ended and enabled checks.
        chooseMenuItem(item->name);
    }
}

void Screen::perform(const Action& action) {
    switch (action.command) {
        case Command::None:
            break;
        case Command::GoTo:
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
