// Writes where the desktop's windows put every control of every screen, as JSON, so that the
// browser edition's test can hold the page to the same places: each screen walked to as a
// player would, in real Qt windows on the offscreen platform, and each place read from them.
//
// Usage: web_desktop_layout OUTPUT.json

#include <QApplication>
#include <QFontInfo>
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
#include "web/host/PageJson.h"

namespace {

using vq::ScreenId;

std::string rectJson(const QRect& r) {
    return "{\"x\":" + std::to_string(r.x()) + ",\"y\":" + std::to_string(r.y()) +
           ",\"w\":" + std::to_string(r.width()) + ",\"h\":" + std::to_string(r.height()) + "}";
}

std::string str(const QString& s) {
    return vq::web::jsonString(s.toStdString());
}

// The painted controls: where the window's paint puts each one.
std::string controlsJson(const vq::Form& form) {
    std::string out;
    for (const auto& control : form.controls()) {
        QRect at = vq::view::qtRect(control->rect());
        std::string extra;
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
            extra = ",\"font\":{\"family\":" + str(info.family()) +
                    ",\"size\":" + std::to_string(info.pixelSize()) +
                    ",\"bold\":" + (info.bold() ? "true" : "false") + "}";
        }
        out += (out.empty() ? "" : ",") + vq::web::jsonString(control->name()) +
               ":{\"rect\":" + rectJson(at) +
               ",\"visible\":" + (control->visible() ? "true" : "false") + extra + "}";
    }
    return "{" + out + "}";
}

std::string buttonsJson(vq::view::ScreenWindow& window) {
    std::string out;
    for (QPushButton* b : window.clientArea()->findChildren<QPushButton*>()) {
        out += (out.empty() ? "" : ",") + str(b->objectName()) +
               ":{\"rect\":" + rectJson(b->geometry()) + ",\"text\":" + str(b->text()) +
               ",\"enabled\":" + (b->isEnabled() ? "true" : "false") + "}";
    }
    return "{" + out + "}";
}

std::string menusJson(vq::view::ScreenWindow& window) {
    std::string out;
    for (QAction* top : window.menuBar()->actions()) {
        std::string items;
        for (QAction* item : top->menu()->actions()) {
            items += (items.empty() ? "" : ",") + std::string("{\"name\":") +
                     str(item->objectName()) + ",\"text\":" + str(item->text()) +
                     ",\"enabled\":" + (item->isEnabled() ? "true" : "false") +
                     ",\"shortcut\":" + str(item->shortcut().toString()) + "}";
        }
        out += (out.empty() ? "" : ",") + std::string("{\"text\":") + str(top->text()) +
               ",\"items\":[" + items + "]}";
    }
    return "[" + out + "]";
}

// A fresh game walked to the screen: "Play the Game" for the round, "Skip the Game" and ">"
// for the history pages.
std::string screenJson(ScreenId id) {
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
    return vq::web::jsonString(std::string(vq::screenName(id))) +
           ":{\"client\":{\"w\":" + std::to_string(client.width()) +
           ",\"h\":" + std::to_string(client.height()) +
           "},\"controls\":" + controlsJson(*game.screen(id).form()) +
           ",\"buttons\":" + buttonsJson(*window) + ",\"menus\":" + menusJson(*window) + "}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.json\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vq::view::loadGameFonts();
    std::string out;
    for (ScreenId id : vq::kAllScreens) {
        out += (out.empty() ? "{\n" : ",\n") + screenJson(id);
    }
    out += "\n}\n";
    std::ofstream(argv[1]) << out;
    return 0;
}
