/*
 * Runs the view tests in a QApplication on Qt's offscreen platform, with the game's fonts loaded
 * beforehand.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "shell/view/GameFonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    vq::view::loadGameFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
