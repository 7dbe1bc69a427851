#include "desktop/App.h"

#include <fontconfig/fontconfig.h>
#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Game.h"
#include "desktop/AsyncSound.h"
#include "desktop/GameFonts.h"
#include "desktop/GameHost.h"
#include "desktop/GameStyle.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "round/RoundLayout.h"
#include "time/ClockRandom.h"

namespace vq {

namespace {

// What the program finds of the desktops it could show its windows on.
struct DisplayEnvironment {
    bool platformChosen = false;  // QT_QPA_PLATFORM or Qt's -platform switch
    bool x11 = false;             // DISPLAY
    bool wayland = false;         // WAYLAND_DISPLAY
};

enum class DisplayChoice {
    AsChosen,  // Qt picks, or takes the player's choice
    X11,       // Qt's X11 platform, through XWayland on a Wayland desktop
    None,      // nothing to show a window on: the program says so and ends
};

bool envSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt's own switch for the platform: "-platform NAME" (or "--platform NAME").
bool platformArgument(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

DisplayChoice chooseDisplay(const DisplayEnvironment& env) {
    if (env.platformChosen) {
        return DisplayChoice::AsChosen;
    }
    // On Wayland a program cannot place its windows, and the game places its screens and
    // boxes: through XWayland, where there is one, they stand where they do on X11.
    if (env.x11) {
        return DisplayChoice::X11;
    }
    return env.wayland ? DisplayChoice::AsChosen : DisplayChoice::None;
}

// Before the game can make its faces known, the font database reads the system's font settings
// (fontconfig's: scores of files and a cache for every font folder), which a bare window never
// does. Read on a thread of their own while Qt connects to the display, they are there when the
// game's faces are added; fontconfig takes whichever reading finishes first.
std::jthread readFontSettings() {
    return std::jthread([] { FcInit(); });
}

}  // namespace

int runGame(int argc, char* argv[], const std::function<void(desktop::GameHost&)>& beforeStart) {
    const DisplayEnvironment env{
        .platformChosen = envSet("QT_QPA_PLATFORM") || platformArgument(argc, argv),
        .x11 = envSet("DISPLAY"),
        .wayland = envSet("WAYLAND_DISPLAY"),
    };
    switch (chooseDisplay(env)) {
        case DisplayChoice::None:
            // Qt would abort with advice to reinstall, which sends the player the wrong way.
            std::fprintf(stderr,
                         "Vescarro's Quorvane needs a graphical desktop: no display was found "
                         "(set DISPLAY or WAYLAND_DISPLAY, or run it with "
                         "QT_QPA_PLATFORM=offscreen).\n");
            return 1;
        case DisplayChoice::X11:
            qputenv("QT_QPA_PLATFORM", "xcb");
            break;
        case DisplayChoice::AsChosen:
            break;
    }
    const std::jthread fontSettings = readFontSettings();
    QApplication app(argc, argv);
    QApplication::setStyle(new desktop::GameStyle);  // the application owns it
    QApplication::setApplicationName(QStringLiteral("Vescarro's Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("io.quorvane.VescarrosQuorvane"));
    // The game ends when its last screen goes, which the game itself decides.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setApplicationVersion(QStringLiteral(VQ_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("A 1920s shooting gallery with a history lesson attached."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption keyboard(
        {QStringLiteral("k"), QStringLiteral("keyboard")},
        QStringLiteral("Keyboard play: the keys 1 to 5 shoot at the street's five places, from "
                       "left to right (always on while a screen reader runs)."));
    options.addOption(keyboard);
    options.process(app);  // --help, --version and unknown options end here, with a message
    desktop::loadGameFonts(desktop::FontTiming::TitleFirst);

    desktop::QtBoxes boxes;
    desktop::QtExit exit;
    ClockRandom random;
    const std::string folder = desktop::applicationFolder();
    desktop::QtPictures pictures(folder);
    desktop::AsyncSound sound(
        desktop::AsyncSound::fromModule(folder + "/vescarros-quorvane-sound.so", folder,
                                        folder + kGunshotSound),
        desktop::AsyncSound::StartAt::FirstFrame);
    Platform platform{boxes, exit, random, pictures, sound, folder};

    Game game(platform);
    desktop::GameHost host(game);
    host.setKeyboardPlayAsked(options.isSet(keyboard));
    boxes.setOwner([&host] { return host.frontWindow(); });
    if (beforeStart) {
        beforeStart(host);
    }
    game.shell().start();
    if (game.shell().ended()) {
        return 0;
    }
    return QApplication::exec();
}

}  // namespace vq
