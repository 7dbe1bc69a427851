// Prints, as JSON, what a screen reader should meet on every screen as it opens: the screen's
// description, the items of its surface, its buttons with their captions and descriptions, and
// its menu items. The screen-reader test of the real program compares the accessibility bus
// with it.
#include <iostream>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "GameFixture.h"
#include "shell/Accessible.h"
#include "web/host/PageJson.h"

namespace {

std::string quoted(const std::string& s) {
    return vq::web::jsonString(s);
}

const char* roleName(vq::AccessibleRole role) {
    switch (role) {
        case vq::AccessibleRole::Text:
            return "text";
        case vq::AccessibleRole::Picture:
            return "picture";
        case vq::AccessibleRole::Meter:
            return "meter";
    }
    return "";
}

}  // namespace

int main() {
    std::cout << "{";
    const char* comma = "";
    for (vq::ScreenId id : vq::kAllScreens) {
        vq::fakes::FakePlatform fake;
        vq::Game game(fake.platform);
        game.shell().start();
        vq::fakes::walkTo(game, id);
        const vq::Screen& screen = game.screen(id);
        std::cout << comma << "\n  " << quoted(std::string(vq::screenName(id))) << ": {";
        comma = ",";
        std::cout << "\n    \"description\": " << quoted(screen.design().description);
        std::cout << ",\n    \"items\": [";
        const char* sep = "";
        for (const vq::AccessibleItem& item : vq::accessibleItems(*screen.form())) {
            std::cout << sep << "\n      {\"role\": " << quoted(roleName(item.role))
                      << ", \"name\": " << quoted(item.name) << "}";
            sep = ",";
        }
        std::cout << "],\n    \"buttons\": [";
        sep = "";
        for (const vq::ButtonDesign& b : screen.design().buttons) {
            std::cout << sep << "\n      {\"name\": " << quoted(b.caption)
                      << ", \"description\": " << quoted(b.description) << "}";
            sep = ",";
        }
        std::cout << "],\n    \"menu_items\": [";
        sep = "";
        for (const vq::MenuDesign& m : screen.design().menus) {
            for (const vq::MenuItemDesign& item : m.items) {
                std::string caption = item.caption;
                std::erase(caption, '&');
                std::cout << sep << quoted(caption);
                sep = ", ";
            }
        }
        std::cout << "]}";
    }
    std::cout << "\n}\n";
    return 0;
}
