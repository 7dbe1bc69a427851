#include "shell/ScreenTable.h"

#include <algorithm>
#include <cstddef>

namespace vq {

namespace {

constexpr Action goTo(ScreenId target) {
    return Action{Command::GoTo, target};
}
constexpr Action kNothing{};
constexpr Action kExit{Command::Exit};
constexpr Action kPassword{Command::Password};
constexpr Action kHowToPlay{Command::HowToPlay};
constexpr Action kAbout{Command::About};

// The two menus every screen carries. Only the control names, the enabled states and one
// shortcut differ between screens.
struct MenuNames {
    const char* menu;
    const char* back;
    const char* password;
    const char* exit;
    const char* help;
    const char* howToPlay;
    const char* about;
};

std::vector<MenuDesign> menus(const MenuNames& n, bool onTitle, bool exitHasCtrlX) {
    return {
        MenuDesign{n.menu,
                   "&Menu",
                   {
                       MenuItemDesign{n.back, "Back to Title", !onTitle, false,
                                      onTitle ? kNothing : goTo(ScreenId::Title)},
                       MenuItemDesign{n.password, "Password", onTitle, false,
                                      onTitle ? kPassword : kNothing},
                       MenuItemDesign{n.exit, "E&xit", true, exitHasCtrlX, kExit},
                   }},
        MenuDesign{n.help,
                   "&Help",
                   {
                       MenuItemDesign{n.howToPlay, "How to Play", true, false, kHowToPlay},
                       MenuItemDesign{n.about, "About", true, false, kAbout},
                   }},
    };
}

// The "<", "Title", ">" row of a history page: 855 x 495 each, left edges 960 apart. `tabs`
// gives the focus order of "<", "Title" and ">".
std::vector<ButtonDesign> pageButtons(TwipPoint firstLeftTop, ScreenId previous, ScreenId next,
                                      bool hasPrevious, bool hasNext, std::array<int, 3> tabs) {
    const int x = firstLeftTop.x;
    const int y = firstLeftTop.y;
    return {
        ButtonDesign{"cmdBack",
                     "<",
                     {x, y, 855, 495},
                     hasPrevious,
                     tabs[0],
                     hasPrevious ? goTo(previous) : kNothing,
                     "Previous page"},
        ButtonDesign{"cmdTitle",
                     "Title",
                     {x + 960, y, 855, 495},
                     true,
                     tabs[1],
                     goTo(ScreenId::Title),
                     "Back to the title screen"},
        ButtonDesign{"cmdForward",
                     ">",
                     {x + 1920, y, 855, 495},
                     hasNext,
                     tabs[2],
                     hasNext ? goTo(next) : kNothing,
                     "Next page"},
    };
}

std::array<ScreenDesign, 6> buildTable() {
    return {{
        ScreenDesign{ScreenId::GameMain,
                     "frmGameMain",
                     {13380, 7905},
                     Placement::Centred,
                     menus({"mnuMenu", "mnuBackItem", "mnuPasswordItem", "mnuExitItem", "mnuHelp",
                            "mnuHowToPlayItem", "mnuAbout"},
                           false, true),
                     {},
                     "The street, where the gang has ambushed you: gangsters appear in the "
                     "doorways, the windows and the alley. Click them to shoot back.",
                     Cursor::Crosshair,
                     true},
        ScreenDesign{
            ScreenId::Title,
            "frmTitle",
            {8385, 6495},
            Placement::PlatformDefault,
            menus({"mnuMenu", "mnuBackITem", "mnuPasswordItem", "mnuExitItem", "mnuHelpItem",
                   "mnuHowToPlayItem", "mnuAbout"},
                  true, true),
            {
                ButtonDesign{"cmdPlay",
                             "Play the Game",
                             {2640, 3720, 1695, 495},
                             true,
                             0,
                             goTo(ScreenId::GameMain),
                             "Start a round on the street"},
                ButtonDesign{"cmdSkip",
                             "Skip the Game",
                             {2640, 4320, 1695, 495},
                             true,
                             1,
                             goTo(ScreenId::Info),
                             "Go straight to the history pages"},
                ButtonDesign{
                    "cmdQuit", "Quit", {3000, 4920, 975, 375}, true, 2, kExit, "End the game"},
            },
            "Title screen"},
        ScreenDesign{
            ScreenId::Info,
            "frmInfo",
            {9810, 3975},
            Placement::Centred,
            menus(
                {"mnuMenu", "mnuBackToTitle", "mnuPW", "mnuExit", "mnuHelp", "mnuHTP", "mnuAbout"},
                false, true),
            pageButtons({600, 3240}, ScreenId::Info, ScreenId::Info2, false, true, {2, 1, 0}),
            "History, page 1 of 4"},
        ScreenDesign{
            ScreenId::Info2,
            "frmInfo2",
            {9810, 3975},
            Placement::Centred,
            menus({"mnuMenu", "mnuBTT", "mnuPWItem", "mnuExitItem", "mnuHelp", "mnuHTPItem",
                   "mnuAboutItem"},
                  false, true),
            pageButtons({3480, 3360}, ScreenId::Info, ScreenId::Info3, true, true, {1, 2, 0}),
            "History, page 2 of 4"},
        ScreenDesign{
            ScreenId::Info3,
            "frmInfo3",
            {10920, 4215},
            Placement::Centred,
            menus({"mnu", "mnuBTTItem", "mnuPW", "mnuExit", "mnuHelp", "mnuHTP", "mnuAbout"}, false,
                  true),
            pageButtons({1200, 3240}, ScreenId::Info2, ScreenId::Info4, true, true, {1, 2, 0}),
            "History, page 3 of 4"},
        ScreenDesign{
            ScreenId::Info4,
            "frmInfo4",
            {9120, 5460},
            Placement::Centred,
            menus({"mnuM", "mnuBTT", "mnuPW", "mnuExit", "mnuH", "mnuHTP", "mnuAbout"}, false,
                  false),
            pageButtons({5880, 960}, ScreenId::Info3, ScreenId::Info4, true, false, {1, 0, 2}),
            "History, page 4 of 4"},
    }};
}

}  // namespace

const ScreenDesign& screenDesign(ScreenId id) {
    static const std::array<ScreenDesign, 6> table = buildTable();
    return table[static_cast<std::size_t>(id)];
}

std::string_view screenName(ScreenId id) {
    return screenDesign(id).name;
}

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
