#include "desktop/App.h"

#include <QApplication>
#include <QCommandLineParser>

#include "Game.h"
#include "desktop/AsyncSound.h"
#include "desktop/GameFonts.h"
#include "desktop/GameHost.h"
#include "desktop/QtPlatform.h"
#include "round/GameLayout.h"
#include "shell/ClockRandom.h"

namespace vq {

int runGame(int argc, char* argv[], const std::function<void(view::GameHost&)>& beforeStart) {
    QApplication app(argc, argv);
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
    view::loadGameFonts(view::FontTiming::TitleFirst);

    view::QtBoxes boxes;
    view::QtExit exit;
    ClockRandom random;
    const std::string folder = view::applicationFolder();
    view::QtPictures pictures(folder);
    media::AsyncSound sound(media::AsyncSound::fromModule(folder + "/vescarros-quorvane-sound.so",
                                                          folder, folder + kGunshotSound));
    Platform platform{boxes, exit, random, pictures, sound, folder};

    Game game(platform);
    view::GameHost host(game);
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
