#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "shell/Geometry.h"

namespace vq {

enum class ScreenId { Round, Title, Info, Info2, Info3, Info4 };

constexpr std::array<ScreenId, 6> kAllScreens = {ScreenId::Round, ScreenId::Title, ScreenId::Info,
                                                 ScreenId::Info2, ScreenId::Info3, ScreenId::Info4};

enum class Placement { Centred, PlatformDefault };

// The pointer over a screen's client area.
enum class Cursor { Arrow, Crosshair };

// What a button or a menu item does when chosen.
enum class Command { None, GoTo, Exit, Password, HowToPlay, About };

struct Action {
    Command command = Command::None;
    ScreenId target = ScreenId::Title;  // for GoTo
};

struct ButtonDesign {
    const char* name;
    const char* caption;
    TwipRect rect;
    bool enabled;
    int tabIndex;  // focus order among the screen's enabled buttons
    Action click;
    const char* description = "";  // what it does, for a screen reader, where the caption is terse
};

struct MenuItemDesign {
    const char* name;
    const char* caption;
    bool enabled;
    bool ctrlX;  // has the Ctrl+X shortcut
    Action choose;
};

struct MenuDesign {
    const char* name;
    const char* caption;
    std::vector<MenuItemDesign> items;
};

struct ScreenDesign {
    ScreenId id;
    const char* name;
    TwipSize client;
    Placement placement;
    std::vector<MenuDesign> menus;
    std::vector<ButtonDesign> buttons;
    const char* description = "";   // which screen this is, for a screen reader
    Cursor cursor = Cursor::Arrow;  // the street, where the player shoots, takes a crosshair
    // Game time stands still while this screen, shown, has lost the focus, until the player
    // comes back: a round must not be lost while the player is in another window. Every other
    // screen goes on (the title's credits, the history pages' ticker).
    bool waitsForPlayer = false;
};

inline constexpr const char* kCaption = "Vescarro's Quorvane";

const ScreenDesign& screenDesign(ScreenId id);
std::string_view screenName(ScreenId id);

// The buttons that take the focus, in the order Tab goes through them: only the enabled ones,
// by tab index. The first of them has the focus when the screen is shown; none on a screen
// without buttons.
std::vector<const ButtonDesign*> focusOrder(const ScreenDesign& design);

// The menu item that Ctrl+X chooses on a screen, or none where the shortcut is not the game's.
const MenuItemDesign* ctrlXItem(const ScreenDesign& design);

}  // namespace vq
