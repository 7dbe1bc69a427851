// Prints, as JSON, what a screen reader should meet on every screen as it opens: the screen's
// description, the items of its surface, its buttons with their captions and descriptions, and
// its menu items. The screen-reader test of the real program compares the accessibility bus
// with it.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstdio>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "GameFixture.h"
#include "view/Accessible.h"

namespace {

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

QString roleName(vq::AccessibleRole role) {
    switch (role) {
        case vq::AccessibleRole::Text:
            return QStringLiteral("text");
        case vq::AccessibleRole::Heading:
            return QStringLiteral("heading");
        case vq::AccessibleRole::Picture:
            return QStringLiteral("picture");
        case vq::AccessibleRole::Meter:
            return QStringLiteral("meter");
    }
    return {};
}

QJsonObject screenJson(const vq::Screen& screen) {
    QJsonArray items;
    for (const vq::AccessibleItem& item : vq::accessibleItems(*screen.form())) {
        items.append(QJsonObject{{"role", roleName(item.role)}, {"name", q(item.name)}});
    }
    QJsonArray buttons;
    for (const vq::ButtonDesign& b : screen.design().buttons) {
        buttons.append(QJsonObject{{"name", q(b.caption)}, {"description", q(b.description)}});
    }
    QJsonArray menuItems;
    for (const vq::MenuDesign& m : screen.design().menus) {
        for (const vq::MenuItemDesign& item : m.items) {
            std::string caption = item.caption;
            std::erase(caption, '&');
            menuItems.append(q(caption));
        }
    }
    return {{"description", q(screen.accessibleDescription())},
            {"items", items},
            {"buttons", buttons},
            {"menu_items", menuItems}};
}

}  // namespace

int main() {
    QJsonObject screens;
    for (vq::ScreenId id : vq::kAllScreens) {
        vq::fakes::FakePlatform fake;
        vq::Game game(fake.platform);
        // As a screen reader meets the game: while one runs, keyboard play is on, and a window
        // describes its screen for playing that way.
        game.shell().setKeyboardPlay(true);
        game.shell().start();
        vq::fakes::walkTo(game, id);
        screens.insert(q(std::string(vq::screenName(id))), screenJson(game.screen(id)));
    }
    const QByteArray json = QJsonDocument(screens).toJson(QJsonDocument::Indented);
    std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
    return 0;
}
