/*
 * Holds the fixed layouts of the six screens and the lookups built on them. buildTable() assembles
 * every design once, using menus() for the two menus all screens share and pageButtons() for the
 * button row of the four history pages. screenDesign() keeps the result in a function-local static
 * and hands out references into it, so designs, names and focusOrder() pointers stay valid for the
 * whole run. focusOrder() and ctrlXItem() only read a design.
 */
#include "shell/ScreenTable.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace vq {

namespace {

// A GoTo action carrying its destination; the other constants below give only a command and leave
// the target at its default.
constexpr Action goTo(ScreenId target) {
    return Action{Command::GoTo, target};
}
// The value-initialised action, given to disabled items and to missing page neighbours.
constexpr Action kNothing{};
constexpr Action kExit{Command::Exit};
constexpr Action kPassword{Command::Password};
constexpr Action kHowToPlay{Command::HowToPlay};
constexpr Action kAbout{Command::About};

// The two menus every screen carries. Only the control names, the enabled states and one
// shortcut differ between screens.
struct MenuNames {
    // Control names for the two menus and their five items. Screens spell them differently, and
    // chooseMenuItem() matches item names exactly, so a repeated name always reaches the earlier
    // item.
    const char* menu;
    const char* back;
    const char* password;
    const char* exit;
    const char* help;
    const char* howToPlay;
    const char* about;
};

// Where the menus differ beyond their names: the title has no "Back to Title" but a
// password, and the last history page leaves Ctrl+X to nobody.
struct MenuFlags {
    // The title turns Back to Title off, leaving it no action, and turns Password on.
    bool onTitle = false;
    // Only the Exit item can carry Ctrl+X, so clearing this leaves a screen with no Ctrl+X item at
    // all.
    bool exitHasCtrlX = true;
};

std::vector<MenuDesign> menus(const MenuNames& n, MenuFlags flags = {}) {
    // Back and Password are opposites: on any screen exactly one of them is enabled and has a real
    // action, while Exit, How to Play and About are enabled everywhere.
    const bool onTitle = flags.onTitle;
    return {
        MenuDesign{.name = n.menu,
                   .caption = "&Menu",
                   .items =
                       {
                           MenuItemDesign{.name = n.back,
                                          .caption = "Back to Title",
                                          .enabled = !onTitle,
                                          .ctrlX = false,
                                          .choose = onTitle ? kNothing : goTo(ScreenId::Title)},
                           MenuItemDesign{.name = n.password,
                                          .caption = "Password",
                                          .enabled = onTitle,
                                          .ctrlX = false,
                                          .choose = onTitle ? kPassword : kNothing},
                           MenuItemDesign{.name = n.exit,
                                          .caption = "E&xit",
                                          .enabled = true,
                                          .ctrlX = flags.exitHasCtrlX,
                                          .choose = kExit},
                       }},
        MenuDesign{.name = n.help,
                   .caption = "&Help",
                   .items =
                       {
                           MenuItemDesign{.name = n.howToPlay,
                                          .caption = "How to Play",
                                          .enabled = true,
                                          .ctrlX = false,
                                          .choose = kHowToPlay},
                           MenuItemDesign{.name = n.about,
                                          .caption = "About",
                                          .enabled = true,
                                          .ctrlX = false,
                                          .choose = kAbout},
                       }},
    };
}

// The "<", "Title", ">" row of a history page: 855 x 495 each, left edges 960 apart, "<" at
// `at`. A page without a previous or a next one has that button disabled; `tabs` gives the
// focus order of "<", "Title" and ">".
struct PageRow {
    // The top-left corner of the "<" button in twips; the other two share its top.
    TwipPoint at;
    // An empty previous or next disables that button and gives it the do-nothing action.
    std::optional<ScreenId> previous;
    std::optional<ScreenId> next;
    // Tab indices for "<", "Title" and ">", in that order.
    std::array<int, 3> tabs;
};

std::vector<ButtonDesign> pageButtons(const PageRow& row) {
    const int x = row.at.x;
    const int y = row.at.y;
    // The row for page 1, at {600, 3240]: the left edges are 600, 1560 and 2520, leaving 105 twips
    // between the 855-wide buttons, all spanning 3240 to 3735 vertically.
    return {
        ButtonDesign{.name = "cmdBack",
                     .caption = "<",
                     .rect = {x, y, 855, 495},
                     .enabled = row.previous.has_value(),
                     .tabIndex = row.tabs[0],
                     .click = row.previous ? goTo(*row.previous) : kNothing,
                     .description = "Previous page"},
        ButtonDesign{.name = "cmdTitle",
                     .caption = "Title",
                     .rect = {x + 960, y, 855, 495},
                     .enabled = true,
                     .tabIndex = row.tabs[1],
                     .click = goTo(ScreenId::Title),
                     .description = "Back to the title screen"},
        ButtonDesign{.name = "cmdForward",
                     .caption = ">",
                     .rect = {x + 1920, y, 855, 495},
                     .enabled = row.next.has_value(),
                     .tabIndex = row.tabs[2],
                     .click = row.next ? goTo(*row.next) : kNothing,
                     .description = "Next page"},
    };
}

std::array<ScreenDesign, 6> buildTable() {
    // The round has no buttons, so its focus order is empty; only the title enables Password; the
    // first page has no previous and the last no next; and the last leaves Ctrl+X to no item, so
    // pressCtrlX() does nothing there.
    return {{
        ScreenDesign{.id = ScreenId::Round,
                     .name = "frmGameMain",
                     .client = {13380, 7905},
                     .placement = Placement::Centred,
                     .menus = menus({"mnuMenu", "mnuBackItem", "mnuPasswordItem", "mnuExitItem",
                                     "mnuHelp", "mnuHowToPlayItem", "mnuAbout"}),
                     .buttons = {},
                     .description =
                         "The street, where the gang has ambushed you: gangsters appear in the "
                         "doorways, the windows and the alley. Click them to shoot back.",
                     .cursor = Cursor::Crosshair,
                     .waitsForPlayer = true},
        ScreenDesign{.id = ScreenId::Title,
                     .name = "frmTitle",
                     .client = {8385, 6495},
                     .placement = Placement::PlatformDefault,
                     .menus = menus({"mnuMenu", "mnuBackITem", "mnuPasswordItem", "mnuExitItem",
                                     "mnuHelpItem", "mnuHowToPlayItem", "mnuAbout"},
                                    {.onTitle = true}),
                     .buttons =
                         {
                             ButtonDesign{.name = "cmdPlay",
                                          .caption = "Play the Game",
                                          .rect = {2640, 3720, 1695, 495},
                                          .enabled = true,
                                          .tabIndex = 0,
                                          .click = goTo(ScreenId::Round),
                                          .description = "Start a round on the street"},
                             ButtonDesign{.name = "cmdSkip",
                                          .caption = "Skip the Game",
                                          .rect = {2640, 4320, 1695, 495},
                                          .enabled = true,
                                          .tabIndex = 1,
                                          .click = goTo(ScreenId::Info),
                                          .description = "Go straight to the history pages"},
                             ButtonDesign{.name = "cmdQuit",
                                          .caption = "Quit",
                                          .rect = {3000, 4920, 975, 375},
                                          .enabled = true,
                                          .tabIndex = 2,
                                          .click = kExit,
                                          .description = "End the game"},
                         },
                     .description = "Title screen"},
        ScreenDesign{
            .id = ScreenId::Info,
            .name = "frmInfo",
            .client = {9810, 3975},
            .placement = Placement::Centred,
            .menus = menus(
                {"mnuMenu", "mnuBackToTitle", "mnuPW", "mnuExit", "mnuHelp", "mnuHTP", "mnuAbout"}),
            .buttons = pageButtons(
                {.at = {600, 3240}, .previous = {}, .next = ScreenId::Info2, .tabs = {2, 1, 0}}),
            .description = "History, page 1 of 4"},
        ScreenDesign{.id = ScreenId::Info2,
                     .name = "frmInfo2",
                     .client = {9810, 3975},
                     .placement = Placement::Centred,
                     .menus = menus({"mnuMenu", "mnuBTT", "mnuPWItem", "mnuExitItem", "mnuHelp",
                                     "mnuHTPItem", "mnuAboutItem"}),
                     .buttons = pageButtons({.at = {3480, 3360},
                                             .previous = ScreenId::Info,
                                             .next = ScreenId::Info3,
                                             .tabs = {1, 2, 0}}),
                     .description = "History, page 2 of 4"},
        ScreenDesign{.id = ScreenId::Info3,
                     .name = "frmInfo3",
                     .client = {10920, 4215},
                     .placement = Placement::Centred,
                     .menus = menus({"mnu", "mnuBTTItem", "mnuPW", "mnuExit", "mnuHelp", "mnuHTP",
                                     "mnuAbout"}),
                     .buttons = pageButtons({.at = {1200, 3240},
                                             .previous = ScreenId::Info2,
                                             .next = ScreenId::Info4,
                                             .tabs = {1, 2, 0}}),
                     .description = "History, page 3 of 4"},
        ScreenDesign{
            .id = ScreenId::Info4,
            .name = "frmInfo4",
            .client = {9120, 5460},
            .placement = Placement::Centred,
            .menus = menus({"mnuM", "mnuBTT", "mnuPW", "mnuExit", "mnuH", "mnuHTP", "mnuAbout"},
                           {.exitHasCtrlX = false}),
            .buttons = pageButtons(
                {.at = {5880, 960}, .previous = ScreenId::Info3, .next = {}, .tabs = {1, 0, 2}}),
            .description = "History, page 4 of 4"},
    }};
}

}  // namespace

const ScreenDesign& screenDesign(ScreenId id) {
    // Built on the first call; C++ initialises a function-local static once, even when several
    // threads reach it together.
    static const std::array<ScreenDesign, 6> table = buildTable();
    // Each id's numeric value picks the entry, so the table above must list the screens in the
    // order of ScreenId's values; nothing compares .id with the position.
    return table[static_cast<std::size_t>(id)];
}

std::string_view screenName(ScreenId id) {
    // The view borrows the static name, so it stays valid for the whole run.
    return screenDesign(id).name;
}

// Disabled buttons never take the focus, and stable_sort keeps buttons with equal tab indices in
// design order. On page 1, tabs {2, 1, 0} with "<" disabled give ">" then "Title"; on page 4, tabs
// {1, 0, 2} with ">" disabled give "Title" then "<".
std::vector<const ButtonDesign*> focusOrder(const ScreenDesign& design) {
    std::vector<const ButtonDesign*> order;
    for (const ButtonDesign& b : design.buttons) {
        if (b.enabled) {
            order.push_back(&b);
        }
    }
    std::stable_sort(order.begin(), order.end(), [](const ButtonDesign* a, const ButtonDesign* b) {
        return a->tabIndex < b->tabIndex;
    });
    return order;
}

const MenuItemDesign* ctrlXItem(const ScreenDesign& design) {
    // Returns the first item with ctrlX, menus and items taken in order; on the last history page
    // no item has it, so the result is nullptr.
    for (const MenuDesign& m : design.menus) {
        for (const MenuItemDesign& item : m.items) {
            if (item.ctrlX) {
                return &item;
            }
        }
    }
    return nullptr;
}

}  // namespace vq
