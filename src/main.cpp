/*
 * Sets up the Qt application, builds the platform services the game reaches through Platform
 * (dialogs, exit, randomness, pictures, sound and the application folder), wraps the game in a
 * host that runs it on Qt's event loop, and starts the shell.
 */
#include <QApplication>

#include "Game.h"
#include "media/sdl/SdlSound.h"
#include "round/GameLayout.h"
#include "shell/ClockRandom.h"
#include "shell/view/GameFonts.h"
#include "shell/view/GameHost.h"
#include "shell/view/QtPlatform.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vescarro's Quorvane"));
    QApplication::setDesktopFileName(QStringLiteral("io.quorvane.VescarrosQuorvane"));
    // The game ends when its last screen goes, which the game itself decides.
    QApplication::setQuitOnLastWindowClosed(false);
    vq::view::loadGameFonts();

    vq::view::QtBoxes boxes;
    vq::view::QtExit exit;
    vq::ClockRandom random;
    vq::view::QtPictures pictures;
    vq::media::SdlSound sound;
    vq::Platform platform{boxes, exit, random, pictures, sound, vq::view::applicationFolder()};
    sound.preload(platform.appFolder + vq::kGunshotSound);

    vq::Game game(platform);
    // The host must exist before the shell starts: its constructor registers it as the shell's
    // observer, so the screens shown during start-up get their windows.
    vq::view::GameHost host(game);
    game.shell().start();
    // If start-up already ended the game, there is no window left and QCoreApplication::exit
    // called before exec has no effect, so entering the event loop would never return.
    if (game.shell().ended()) {
        return 0;
    }
    return QApplication::exec();
}
