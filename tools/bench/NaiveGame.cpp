// The game driven the naive way: a 1 ms timer repaints the client area of every visible screen
// at every tick, whether anything changed or not. ./bench compares the game's CPU use with
// this program's.
#include <QTimer>

#include "desktop/App.h"
#include "desktop/GameHost.h"
#include "desktop/ScreenWindow.h"

int main(int argc, char* argv[]) {
    return vq::runGame(argc, argv, [](vq::desktop::GameHost& host) {
        auto* refresh = new QTimer(&host);
        refresh->setTimerType(Qt::PreciseTimer);
        refresh->setInterval(1);
        QObject::connect(refresh, &QTimer::timeout, &host, [&host] {
            for (vq::ScreenId id : vq::kAllScreens) {
                vq::desktop::ScreenWindow* w = host.window(id);
                if (w != nullptr && w->isVisible()) {
                    w->clientArea()->update();
                }
            }
        });
        refresh->start();
    });
}
