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
// (desktop-<screen>.png), for the browser test to compare the page's pixels with; and each of
// the game's boxes as the desktop opens it (desktop-box-<name>.png), the game walked to it over
// real windows with the desktop's own Qt boxes: How To Play and About from the title's Help
// menu, the password box from its Menu, and the end of a round both ways. Under "boxes" the JSON
// then gives each box's title, kind, text, size and the place of its message within it.
//
// Usage: web_desktop_layout OUTPUT.json [SHOTS_DIR]

#include <QApplication>
#include <QDialog>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "FakePlatform.h"
#include "FakeWallClock.h"
#include "Game.h"
#include "WallClockRun.h"
#include "desktop/GameFonts.h"
#include "desktop/GameHost.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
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
        QRect at = vq::desktop::qtRect(control->rect());
        QJsonObject entry{{"name", QString::fromStdString(control->name())}};
        if (control->kind() == vq::ControlKind::Image) {
            const auto& box = static_cast<const vq::ImageBox&>(*control);
            const auto* data =
                dynamic_cast<const vq::desktop::QtPicture*>(box.picture().data.get());
            if (data != nullptr) {
                at.setSize(data->pixmap().deviceIndependentSize().toSize());
            }
        } else if (control->kind() == vq::ControlKind::Label) {
            const auto& label = static_cast<const vq::Label&>(*control);
            const QFont font = vq::desktop::qtFont(label.font());
            const QFontInfo info(font);
            entry.insert("font", QJsonObject{{"family", info.family()},
                                             {"size", info.pixelSize()},
                                             {"bold", info.bold()}});
            entry.insert("text", vq::desktop::displayText(label.caption()));
        }
        entry.insert("rect", rectJson(at));
        entry.insert("visible", control->visible());
        out.append(entry);
    }
    return out;
}

QJsonObject buttonsJson(vq::desktop::ScreenWindow& window) {
    QJsonObject out;
    for (QPushButton* b : window.clientArea()->findChildren<QPushButton*>()) {
        out.insert(b->objectName(), QJsonObject{{"rect", rectJson(b->geometry())},
                                                {"text", b->text()},
                                                {"enabled", b->isEnabled()}});
    }
    return out;
}

QJsonArray menusJson(vq::desktop::ScreenWindow& window) {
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
    vq::desktop::QtPictures pictures("/opt/vq");
    vq::Platform platform{fake.boxes, fake.exit, fake.random, pictures, fake.sound, "/opt/vq"};
    vq::Game game(platform);
    vq::desktop::GameHost host(game);
    game.shell().start();
    if (id == ScreenId::Round) {
        host.dispatch([&] { game.screen(ScreenId::Title).clickButton("cmdPlay"); });
    } else if (id != ScreenId::Title) {
        host.dispatch([&] { game.screen(ScreenId::Title).clickButton("cmdSkip"); });
        for (ScreenId page = ScreenId::Info; page != id;
             page = static_cast<ScreenId>(static_cast<int>(page) + 1)) {
            host.dispatch([&] { game.screen(page).clickButton("cmdForward"); });
        }
    }
    QCoreApplication::processEvents();
    vq::desktop::ScreenWindow* window = host.window(id);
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

// A game over real windows whose boxes are the desktop's own, on a wall clock that moves only
// when told to.
struct BoxedGame {
    vq::fakes::FakeWallClock wall;
    vq::fakes::FakePlatform fake;
    vq::desktop::QtPictures pictures{"/opt/vq"};
    vq::desktop::QtBoxes boxes;
    vq::Platform platform{boxes, fake.exit, fake.random, pictures, fake.sound, "/opt/vq"};
    vq::Game game{platform};
    vq::desktop::GameHost host{game, wall};

    BoxedGame() {
        fake.random.last = 0.99F;  // no gangster shows
        boxes.setOwner([this] { return host.frontWindow(); });
        game.shell().start();
        QCoreApplication::processEvents();
    }

    // Lets game time run on for `ms`, waking the host whenever its timer would fire.
    void wait(vq::Millis ms) { vq::fakes::runWallClock(host, wall, ms); }
};

struct BoxWalk {
    const char* name;
    std::function<void(BoxedGame&)> walk;
};

// Each box the game opens, walked to as a player would: the round won by waiting out its clock,
// lost by setting the game's health to -1, where the last gangster's hit would leave it.
const BoxWalk kBoxWalks[] = {
    {"how-to-play",
     [](BoxedGame& g) {
         g.host.dispatch(
             [&] { g.game.screen(ScreenId::Title).chooseMenuItem("mnuHowToPlayItem"); });
     }},
    {"about",
     [](BoxedGame& g) {
         g.host.dispatch([&] { g.game.screen(ScreenId::Title).chooseMenuItem("mnuAbout"); });
     }},
    {"password",
     [](BoxedGame& g) {
         g.host.dispatch([&] { g.game.screen(ScreenId::Title).chooseMenuItem("mnuPasswordItem"); });
     }},
    {"you-win",
     [](BoxedGame& g) {
         g.host.dispatch([&] { g.game.screen(ScreenId::Title).clickButton("cmdPlay"); });
         g.wait(91'000);
     }},
    {"you-lost",
     [](BoxedGame& g) {
         g.host.dispatch([&] { g.game.screen(ScreenId::Title).clickButton("cmdPlay"); });
         g.wait(2'000);
         g.host.dispatch([&] { g.game.state().Health = -1; });
         g.wait(2'000);
     }},
};

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "web_desktop_layout: %s\n", qPrintable(what));
    std::exit(1);
}

// The box the walk opens, as the desktop shows it: its picture saved, where its message label
// stands within it, and what it says. The box is read once it is on view and then dismissed.
QJsonObject boxJson(const BoxWalk& walk, const QString& shots) {
    BoxedGame g;
    std::optional<QJsonObject> seen;
    // Checks for the box whenever the event loop turns, so also inside the box's own.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || seen) {
            return;
        }
        // A message box's text is its label by that name; an input box has one label, its prompt.
        const auto* message = qobject_cast<QMessageBox*>(box);
        const auto* label = message != nullptr
                                ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))
                                : box->findChild<QLabel*>();
        const char* kind = "input";
        if (message != nullptr) {
            kind = message->icon() == QMessageBox::Information ? "information" : "message";
        }
        if (label == nullptr) {
            fail(QStringLiteral("the %1 box has no message").arg(walk.name));
        }
        const QString file =
            shots + QStringLiteral("/desktop-box-") + walk.name + QStringLiteral(".png");
        if (!box->grab().toImage().save(file)) {
            fail(QStringLiteral("cannot write ") + file);
        }
        seen =
            QJsonObject{{"title", box->windowTitle()},
                        {"kind", kind},
                        {"text", label->text()},
                        {"size", QJsonObject{{"w", box->width()}, {"h", box->height()}}},
                        {"label", rectJson(QRect(label->mapTo(box, QPoint(0, 0)), label->size()))}};
        box->reject();
    });
    look.start(0);
    walk.walk(g);
    look.stop();
    if (!seen) {
        fail(QStringLiteral("no box opened for %1").arg(walk.name));
    }
    return *seen;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.json [SHOTS_DIR]\n", argv[0]);
        return 2;
    }
    // A screen the size of the browser test's viewport: a message box takes its width from the
    // screen it opens on, and the page's box stands in a viewport of that size.
    QTemporaryFile screen;
    if (!screen.open() ||
        screen.write(R"({"screens": [{"name": "viewport", "x": 0, "y": 0, "width": 1280,
                                      "height": 1024, "logicalDpi": 96, "dpr": 1}]})") < 0) {
        std::fprintf(stderr, "web_desktop_layout: cannot write the screen's settings\n");
        return 1;
    }
    screen.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName()).toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vq::desktop::loadGameFonts();
    const QString shots = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QJsonObject screens;
    for (ScreenId id : vq::kAllScreens) {
        screens.insert(QString::fromStdString(std::string(vq::screenName(id))),
                       screenJson(id, shots));
    }
    if (!shots.isEmpty()) {
        QJsonObject boxes;
        for (const BoxWalk& walk : kBoxWalks) {
            boxes.insert(QString::fromLatin1(walk.name), boxJson(walk, shots));
        }
        screens.insert(QStringLiteral("boxes"), boxes);
    }
    std::ofstream(argv[1]) << QJsonDocument(screens).toJson().toStdString();
    return 0;
}
