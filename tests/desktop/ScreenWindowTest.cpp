/*
 * Drives the game's screens through real Qt windows and checks what a player meets: each window's
 * caption, fixed size and missing frame buttons, its menus and shortcuts, button focus order, the
 * focus ring's contrast, where mouse clicks land, the cursor, and when game time pauses. Tests
 * about one screen use the fixture's game and walk it there with reach. Tests that sweep over
 * screens build a fresh GameInWindows for each one, so every screen starts from a newly started
 * shell. Keys and clicks go through QTest, and processEvents runs where a handler's effect only
 * shows after queued events are handled. Ending the program is seen through the fake platform's
 * exit counter.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Contrast.h"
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

using ScreenWindowTest = WindowFixture;

TEST_F(ScreenWindowTest, EveryScreenHasItsCaptionClientSizeAndNoFrameButtons) {
    struct Expect {
        ScreenId id;
        QSize client;
    };
    // Client sizes are in layout pixels. The whole window adds the menu bar's height on top, so
    // Title's 559 x 433 client becomes a window 433 plus the bar's height tall.
    const Expect expected[] = {
        {ScreenId::Title, {559, 433}}, {ScreenId::Round, {892, 527}}, {ScreenId::Info, {654, 265}},
        {ScreenId::Info2, {654, 265}}, {ScreenId::Info3, {728, 281}}, {ScreenId::Info4, {608, 364}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(screenName(e.id)));
        GameInWindows g(e.id);
        ScreenWindow* w = g.window(e.id);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QString("Vescarro's Quorvane"));
        EXPECT_EQ(w->clientArea()->size(), e.client);
        // The client area lies below the menu bar and fills the rest of the window.
        EXPECT_EQ(w->clientArea()->y(), w->menuBar()->height());
        EXPECT_EQ(w->size(), QSize(e.client.width(), e.client.height() + w->menuBar()->height()));
        // Equal minimum and maximum sizes are what pin the window to one size.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());  // cannot be resized
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));  // no border, as designed
        EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));
        // Only one screen shows at a time.
        int visible = 0;
        // window(id) gives null for a screen with no window, so the check comes before isVisible.
        for (ScreenId id : kAllScreens) {
            visible += (g.window(id) != nullptr && g.window(id)->isVisible()) ? 1 : 0;
        }
        EXPECT_EQ(visible, 1);
    }
}

TEST_F(ScreenWindowTest, MenusCarryTheirCaptionsStatesAndShortcuts) {
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        GameInWindows g(id);
        ScreenWindow* w = g.window(id);
        ASSERT_NE(w, nullptr);
        const QList<QAction*> menus = w->menuBar()->actions();
        ASSERT_EQ(menus.size(), 2);
        EXPECT_EQ(menus[0]->text(), "&Menu");
        EXPECT_EQ(menus[1]->text(), "&Help");
        QStringList captions;
        QStringList disabled;
        for (QAction* m : menus) {
            for (QAction* item : m->menu()->actions()) {
                captions << item->text();
                if (!item->isEnabled()) {
                    disabled << item->text();
                }
            }
        }
        EXPECT_EQ(captions,
                  (QStringList{"Back to Title", "Password", "E&xit", "How to Play", "About"}));
        // Each screen disables exactly one item: "Back to Title" on the title screen, "Password"
        // on every other.
        EXPECT_EQ(disabled, QStringList{id == ScreenId::Title ? "Back to Title" : "Password"});
        // Index 2 of the first menu is E&xit, going by the caption list checked above.
        const QAction* exitItem = menus[0]->menu()->actions()[2];
        // Only Info4 leaves Exit without a shortcut, which the Ctrl+X test on that page depends
        // on.
        EXPECT_EQ(exitItem->shortcut(),
                  id == ScreenId::Info4 ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_X));
    }
}

TEST_F(ScreenWindowTest, ButtonsTakeTheFocusInTheirOrder) {
    struct Expect {
        ScreenId id;
        QStringList order;  // enabled buttons, by caption, in focus order
        QStringList disabled;
    };
    const Expect expected[] = {
        {ScreenId::Title, {"Play the Game", "Skip the Game", "Quit"}, {}},
        {ScreenId::Info, {">", "Title"}, {"<"}},
        {ScreenId::Info2, {">", "<", "Title"}, {}},
        {ScreenId::Info3, {">", "<", "Title"}, {}},
        {ScreenId::Info4, {"Title", "<"}, {">"}},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(std::string(screenName(e.id)));
        GameInWindows g(e.id);
        ScreenWindow* w = g.window(e.id);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QStringList order;
        // Starts from whatever took the focus when the window became active, and follows Tab once
        // per expected button, stopping early if the focus is lost.
        QWidget* focus = QApplication::focusWidget();
        for (int i = 0; i < e.order.size() && focus != nullptr; ++i) {
            order << static_cast<QPushButton*>(focus)->text();
            QTest::keyClick(focus, Qt::Key_Tab);
            focus = QApplication::focusWidget();
        }
        EXPECT_EQ(order, e.order);
        // After as many Tabs as there are enabled buttons the focus wraps to the first. On Info it
        // goes ">" then "Title", then back to ">", with the disabled "<" skipped.
        EXPECT_EQ(static_cast<QPushButton*>(focus)->text(), e.order.first());  // round again
        QStringList disabled;
        for (QPushButton* b : w->clientArea()->findChildren<QPushButton*>()) {
            if (!b->isEnabled()) {
                disabled << b->text();
            }
        }
        EXPECT_EQ(disabled, e.disabled);
    }
}

// Pressing Ctrl+X on Info4 reaches no action, because that item has no shortcut there. Triggering
// mnuExit directly shows the item itself still ends the program.
TEST_F(ScreenWindowTest, CtrlXEndsTheProgramExceptOnTheLastHistoryPage) {
    reach(ScreenId::Info4);
    ScreenWindow* w = window(ScreenId::Info4);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(fake.exit.calls, 0);
    w->menuItem("mnuExit")->trigger();
    EXPECT_EQ(fake.exit.calls, 1);
}

TEST_F(ScreenWindowTest, CtrlXOnTheRoundEndsTheProgramAndHidesEveryWindow) {
    reach(ScreenId::Round);
    ScreenWindow* w = window(ScreenId::Round);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier);
    // A single Ctrl+X both calls exit once and hides the round's window.
    EXPECT_EQ(fake.exit.calls, 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ScreenWindowTest, EnterPressesTheFocusedButton) {
    ScreenWindow* w = window(ScreenId::Title);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // On the title screen the first focus stop is "Play the Game", so Enter here starts a round
    // and unloads the title.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(game.screen(ScreenId::Round).visible());
    EXPECT_FALSE(game.screen(ScreenId::Title).loaded());
}

// Menus opened and left by the keyboard hand the focus back to a button, however they were
// left: Enter and Space go on working without a Tab.
TEST_F(ScreenWindowTest, AButtonHasTheFocusAfterMenusAreLeftByEscape) {
    ScreenWindow* w = window(ScreenId::Title);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Where the keys go: the open menu, else the focus, else the window.
    const auto press = [w](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // An open menu grabs the keyboard, so keys must go to the popup while one is showing, or
        // they would miss it.
        QWidget* to = QApplication::activePopupWidget();
        if (to == nullptr) {
            to = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : w;
        }
        QTest::keyClick(to, key, mods);
        QCoreApplication::processEvents();
    };
    const struct {
        const char* what;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;
    } cases[] = {
        {"Alt+M, Escape", {{Qt::Key_M, Qt::AltModifier}, {Qt::Key_Escape, {}}}},
        {"Alt+M, Escape, Escape",
         {{Qt::Key_M, Qt::AltModifier}, {Qt::Key_Escape, {}}, {Qt::Key_Escape, {}}}},
        {"Alt+M, Escape, Alt+H, Escape, Escape",
         {{Qt::Key_M, Qt::AltModifier},
          {Qt::Key_Escape, {}},
          {Qt::Key_H, Qt::AltModifier},
          {Qt::Key_Escape, {}},
          {Qt::Key_Escape, {}}}},
        {"F10, Escape, Escape", {{Qt::Key_F10, {}}, {Qt::Key_Escape, {}}, {Qt::Key_Escape, {}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [key, mods] : c.keys) {
            press(key, mods);
        }
        // Whatever is still open is left as a player would, by Escape.
        for (int i = 0; i < 3 && !qobject_cast<QPushButton*>(QApplication::focusWidget()); ++i) {
            // With no popup open and the focus off the menu bar, another Escape would change
            // nothing. The loop stops and lets the assertion below report where the focus went.
            if (QApplication::activePopupWidget() == nullptr &&
                !qobject_cast<QMenuBar*>(QApplication::focusWidget())) {
                break;
            }
            press(Qt::Key_Escape);
        }
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(button, nullptr) << "focus on "
                                   << (QApplication::focusWidget() != nullptr
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "nothing");
        // The button must belong to this screen's window, not to some other window.
        EXPECT_EQ(button->window(), w);
    }
}

// Contrast ratio of two colours, worked out from their relative luminances with the shared fakes
// helpers.
double contrastOf(QRgb a, QRgb b) {
    return fakes::contrast(fakes::relativeLuminance(a), fakes::relativeLuminance(b));
}

// The button with the focus wears a ring that a player with weak eyes finds: at least two
// pixels wide all around it, each pixel of it at 3:1 or more against the same pixel unfocused.
TEST_F(ScreenWindowTest, TheFocusedButtonWearsARingAtThreeToOne) {
    // Two screens are checked: the title and a middle history page.
    for (ScreenId id : {ScreenId::Title, ScreenId::Info2}) {
        reach(id);
        ScreenWindow* w = window(id);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        for (const ButtonDesign& b : game.screen(id).design().buttons) {
            if (!b.enabled) {
                continue;
            }
            SCOPED_TRACE(b.name);
            QPushButton* button = w->button(b.name);
            ASSERT_NE(button, nullptr);
            // The focus is moved to the client area so that the first grab shows the button
            // unfocused.
            w->clientArea()->setFocus();
            ASSERT_FALSE(button->hasFocus());
            const QImage plain = button->grab().toImage();
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(button->hasFocus());
            const QImage focused = button->grab().toImage();
            ASSERT_EQ(plain.size(), focused.size());
            // Grabs are in device pixels, so a ring two layout pixels wide spans 2 * dpr image
            // pixels. At scale 2, i runs from 0 to 3.
            const int dpr = static_cast<int>(std::lround(plain.devicePixelRatio()));
            // The two outermost pixels across the middle of each side.
            const int cx = plain.width() / 2;
            const int cy = plain.height() / 2;
            for (int i = 0; i < 2 * dpr; ++i) {
                const QPoint edge[] = {
                    {cx, i}, {cx, plain.height() - 1 - i}, {i, cy}, {plain.width() - 1 - i, cy}};
                for (const QPoint& at : edge) {
                    EXPECT_GE(contrastOf(plain.pixel(at), focused.pixel(at)), 3.0)
                        << "at " << at.x() << "," << at.y() << ": " << std::hex << plain.pixel(at)
                        << " unfocused, " << focused.pixel(at) << " focused";
                }
            }
        }
    }
}

TEST_F(ScreenWindowTest, MouseClicksOnTheRoundFollowTheControlsUnderThem) {
    reach(ScreenId::Round);
    QWidget* client = window(ScreenId::Round)->clientArea();
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(300, 400));  // street: a missed shot
    EXPECT_EQ(game.state().Shots, 1);
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(20, 10));  // lblScore: nothing
    EXPECT_EQ(game.state().Shots, 1);
    // Pips are counted from 0 at x 352, each 24 pixels on, so pip 7 is aimed at 528,24, 8 pixels
    // into it. Hitting it counts as a shot.
    QTest::mouseClick(client, Qt::LeftButton, {}, QPoint(352 + 7 * 24 + 8, 16 + 8));  // pip 7
    EXPECT_EQ(game.state().Shots, 2);
    QTest::mouseClick(client, Qt::RightButton, {}, QPoint(300, 400));  // not a shot
    EXPECT_EQ(game.state().Shots, 2);
    // The crosshair stays on after the clicks.
    EXPECT_EQ(client->cursor().shape(), Qt::CrossCursor);
}

// The street is aimed at; every other screen keeps the ordinary pointer.
TEST_F(ScreenWindowTest, OnlyTheRoundAimsWithACrosshair) {
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        GameInWindows g(id);
        ASSERT_NE(g.window(id), nullptr);
        EXPECT_EQ(g.window(id)->clientArea()->cursor().shape(),
                  id == ScreenId::Round ? Qt::CrossCursor : Qt::ArrowCursor);
    }
}

TEST_F(ScreenWindowTest, BackToTitleFromTheMenuReturnsToTheTitleScreen) {
    reach(ScreenId::Round);
    window(ScreenId::Round)->menuItem("mnuBackItem")->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(game.screen(ScreenId::Title).visible());
    // Once the round is unloaded the host holds no window for it, and window() returns null.
    EXPECT_EQ(window(ScreenId::Round), nullptr);
    ASSERT_NE(window(ScreenId::Title), nullptr);
    EXPECT_TRUE(window(ScreenId::Title)->isVisible());
}

TEST_F(ScreenWindowTest, ClosingAWindowUnloadsItsScreen) {
    reach(ScreenId::Round);
    // Set to -1, which the round's Unload is expected to reset to 0.
    game.state().ShowShots = -1;
    window(ScreenId::Round)->close();
    EXPECT_FALSE(game.screen(ScreenId::Round).loaded());
    EXPECT_EQ(game.state().ShowShots, 0);  // its Unload ran
    // Closing the only window leaves no screen loaded.
    EXPECT_EQ(fake.exit.calls, 1);         // and with no screen left the program ends
}

TEST_F(ScreenWindowTest, RealInformationBoxShowsTitleTextAndIcon) {
    // The real box, looked at and closed from a timer while it is open. Whatever is open gets
    // closed, so that a box of the wrong kind fails the test instead of hanging it.
    QtBoxes boxes;
    // Kept as std::string, so that a failure prints what the box said.
    std::string kind;
    std::string title;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // information() blocks in the box's own event loop until the box closes. The zero-delay timer
    // therefore fires while the box is open.
    QTimer::singleShot(0, [&] {
        QWidget* open = QApplication::activeModalWidget();
        if (open == nullptr) {
            return;
        }
        kind = open->metaObject()->className();
        title = open->windowTitle().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(open)) {
            text = box->text().toStdString();
            icon = box->icon();
        }
        open->close();
    });
    boxes.information("line one\r\nline two", "About");
    EXPECT_EQ(kind, "QMessageBox");
    EXPECT_EQ(title, "About");
    // The "\r\n" passed in shows as a single "\n" in the box.
    EXPECT_EQ(text, "line one\nline two");
    EXPECT_EQ(icon, QMessageBox::Information);
}

}  // namespace
}  // namespace vq::desktop

namespace vq::desktop {
namespace {

TEST_F(ScreenWindowTest, GameTimeStandsStillWhileThePlayerIsAway) {
    reach(ScreenId::Round);
    ScreenWindow* w = window(ScreenId::Round);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // While the round's window is active its scheduler runs.
    EXPECT_FALSE(game.scheduler().paused());
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Activating an unrelated window marks the host away and pauses the round's scheduler.
    EXPECT_TRUE(host.away());
    EXPECT_TRUE(game.scheduler().paused());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_FALSE(game.scheduler().paused());
    // Leaving the round while away leaves no pause behind for the title screen.
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // The round is left by its menu item while the player is away, and the pause must not outlive
    // it.
    game.screen(ScreenId::Round).chooseMenuItem("mnuBackItem");
    EXPECT_FALSE(game.scheduler().paused());
}

// Only the round waits for the player: on every other screen game time goes on while the
// player is in another window (the title's credits roll, the history pages' ticker runs).
TEST_F(ScreenWindowTest, OnlyTheRoundWaitsForThePlayer) {
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        GameInWindows g(id);
        ScreenWindow* w = g.window(id);
        ASSERT_NE(w, nullptr);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        // Away and paused must both be true on the round, and both false on every other screen.
        const bool waits = id == ScreenId::Round;
        EXPECT_EQ(g.host.away(), waits);
        EXPECT_EQ(g.game.scheduler().paused(), waits);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Coming back always leaves the scheduler running, whether or not it paused.
        EXPECT_FALSE(g.game.scheduler().paused());
    }
}

}  // namespace
}  // namespace vq::desktop
