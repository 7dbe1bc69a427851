// Writes where the desktop edition puts every control of every screen, as JSON, so that the
// browser edition's test can hold the page to the same places: each screen walked to as a
// player would, in real Qt windows on the offscreen platform. Buttons, menus and the label
// faces are read from those windows; the painted controls (labels, pictures, shapes) are where
// the game lays them out, rounded to pixels as the window's paint rounds them. Those places are
// not read back from the pixels: a label's box has no pixels of its own (its background is the
// screen's), and a hidden gangster is measured where he would stand. That the paint puts each
// thing there is held by the desktop's picture tests (each gangster's pixels at a place written
// out by hand) and by comparing the two editions' screenshots.
//
// With a folder, it also saves each screen's client area as the desktop paints it at that moment
// (desktop-<screen>.png), for the browser test to compare the page's pixels with.
//
// Usage: web_desktop_layout OUTPUT.json [SHOTS_DIR]

#include <QApplication>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <cstdio>
#include <fstream>
#include <string>

#include "FakePlatform.h"
#include "Game.h"
#include "desktop/GameFonts.h"
#include "desktop/GameHost.h"
#include "desktop/QtPlatform.h"
#include "desktop/ScreenWindow.h"
#include "desktop/ViewStyle.h"

namespace {

using vq::ScreenId;

QJsonObject rectJson(const QRect& r) {
    return {{"x", r.x()}, {"y", r.y()}, {"w", r.width()}, {"h", r.height()}};
}

// The painted controls, in painting order: where the game lays each one out, as the window's
// paint is told to draw it (a picture at its pixmap's size).
QJsonArray controlsJson(const vq::Form& form) {
    QJsonArray out;
    for (const auto& control : form.controls()) {
        QRect at = vq::view::qtRect(control->rect());
        QJsonObject entry{{"name", QString::fromStdString(control->name())}};
        if (control->kind() == vq::ControlKind::Image) {
            const auto& box = static_cast<const vq::ImageBox&>(*control);
            const auto* data = dynamic_cast<const vq::view::QtPicture*>(box.picture().data.get());
            if (data != nullptr) {
                at.setSize(data->pixmap().deviceIndependentSize().toSize());
            }
        } else if (control->kind() == vq::ControlKind::Label) {
            const auto& label = static_cast<const vq::Label&>(*control);
            const QFont font = vq::view::qtFont(label.font());
            const QFontInfo info(font);
            entry.insert("font", QJsonObject{{"family", info.family()},
                                             {"size", info.pixelSize()},
                                             {"bold", info.bold()}});
        }
        entry.insert("rect", rectJson(at));
        entry.insert("visible", control->visible());
        out.append(entry);
    }
    return out;
}

QJsonObject buttonsJson(vq::view::ScreenWindow& window) {
    QJsonObject out;
    for (QPushButton* b : window.clientArea()->findChildren<QPushButton*>()) {
        out.insert(b->objectName(), QJsonObject{{"rect", rectJson(b->geometry())},
                                                {"text", b->text()},
                                                {"enabled", b->isEnabled()}});
    }
    return out;
}

QJsonArray menusJson(vq::view::ScreenWindow& window) {
    QJsonArray out;
    for (QAction* top : window.menuBar()->actions()) {
        QJsonArray items;
        for (QAction* item : top->menu()->actions()) {
            items.append(QJsonObject{{"name", item->objectName()},
                                     {"text", item->text()},
                                     {"enabled", item->isEnabled()},
                                     {"shortcut", item->shortcut().toString()}});
        }
        out.append(QJsonObject{{"text", top->text()}, {"items", items}});
    }
    return out;
}

// A fresh game walked to the screen: "Play the Game" for the round, "Skip the Game" and ">"
// for the history pages.
QJsonObject screenJson(ScreenId id, const QString& shots) {
    vq::fakes::FakePlatform fake;
    fake.random.last = 0.99F;  // no gangster shows
    vq::view::QtPictures pictures("/opt/vq");
    vq::Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, "/opt/vq"};
    vq::Game game(platform);
    vq::view::GameHost host(game);
    game.shell().start();
    if (id == ScreenId::GameMain) {
        host.dispatch([&] { game.screen(ScreenId::Title).clickButton("cmdPlay"); });
    } else if (id != ScreenId::Title) {
        host.dispatch([&] { game.screen(ScreenId::Title).clickButton("cmdSkip"); });
        for (ScreenId page = ScreenId::Info; page != id;
             page = static_cast<ScreenId>(static_cast<int>(page) + 1)) {
            host.dispatch([&] { game.screen(page).clickButton("cmdForward"); });
        }
    }
    QCoreApplication::processEvents();
    vq::view::ScreenWindow* window = host.window(id);
    if (window == nullptr || !window->isVisible()) {
        std::fprintf(stderr, "web_desktop_layout: no window for %s\n",
                     std::string(vq::screenName(id)).c_str());
        std::exit(1);
    }
    const QSize client = window->clientArea()->size();
    if (!shots.isEmpty()) {
        const QString file = shots + QStringLiteral("/desktop-") +
                             QString::fromStdString(std::string(vq::screenName(id))) +
                             QStringLiteral(".png");
        if (!window->clientArea()->grab().toImage().save(file)) {
            std::fprintf(stderr, "web_desktop_layout: cannot write %s\n", qPrintable(file));
            std::exit(1);
        }
    }
    return {{"client", QJsonObject{{"w", client.width()}, {"h", client.height()}}},
            {"controls", controlsJson(*game.screen(id).form())},
            {"buttons", buttonsJson(*window)},
            {"menus", menusJson(*window)}};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.json [SHOTS_DIR]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vq::view::loadGameFonts();
    const QString shots = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QJsonObject screens;
    for (ScreenId id : vq::kAllScreens) {
        screens.insert(QString::fromStdString(std::string(vq::screenName(id))), screenJson(id, shots));
    }
    std::ofstream(argv[1]) << QJsonDocument(screens).toJson().toStdString();
    return 0;
}
