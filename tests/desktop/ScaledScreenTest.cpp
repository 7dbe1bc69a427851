#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include "FakePlatform.h"
#include "Game.h"
#include "GameFixture.h"
#include "WindowFixture.h"
#include "desktop/GameHost.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "desktop/ScreenWindow.h"

namespace vq::desktop {
namespace {

using ScaledScreenTest = WindowFixture;

// Runs with QT_SCALE_FACTOR=2: every screen twice the size, drawn from the pictures made for
// it, and clicks still land on the controls under them.
TEST_F(ScaledScreenTest, ScaledUpScreensStaySharpAndExact) {
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    ScreenWindow* title = window(ScreenId::Title);
    ASSERT_NE(title, nullptr);
    const QPixmap shot = title->clientArea()->grab();
    EXPECT_EQ(shot.size(), QSize(559 * 2, 433 * 2));
    const auto* background = dynamic_cast<const QtPicture*>(
        game.screen(ScreenId::Title).form()->background().data.get());
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(background->pixmap().size(), QSize(560 * 2, 434 * 2));

    reach(ScreenId::Round);
    QWidget* client = window(ScreenId::Round)->clientArea();
    EXPECT_EQ(client->size(), QSize(892, 527));  // in the layout's pixels
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(300, 400));
    EXPECT_EQ(game.state().Shots, 1);
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, 10));  // lblScore
    EXPECT_EQ(game.state().Shots, 1);
    // The last pixel column of Label1 (5280 + 1575 twips ends inside pixel 456) still takes
    // the click; the next one is the street.
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(456, 30));
    EXPECT_EQ(game.state().Shots, 1);
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(457, 30));
    EXPECT_EQ(game.state().Shots, 2);
}

}  // namespace
}  // namespace vq::desktop
