#include <gtest/gtest.h>

#include <QApplication>

#include "desktop/GameFonts.h"
#include "desktop/GameStyle.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef VQ_SCALE_FACTOR
    // The same windows on a screen scaled up, as on a HiDPI desktop.
    qputenv("QT_SCALE_FACTOR", VQ_SCALE_FACTOR);
#endif
    QApplication app(argc, argv);
    QApplication::setStyle(new vq::desktop::GameStyle);  // as the game has it
    QApplication::setQuitOnLastWindowClosed(false);
    vq::desktop::loadGameFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
