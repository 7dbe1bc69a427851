// Game time through the real host and the real windows, on a wall clock the test moves.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FakePlatform.h"
#include "FakeWallClock.h"
#include "Game.h"
#include "WallClockRun.h"
#include "desktop/GameHost.h"
#include "desktop/QtBoxes.h"
#include "desktop/QtPictures.h"
#include "desktop/ScreenWindow.h"
#include "round/Module1.h"
#include "round/RoundLayout.h"

namespace vq::desktop {
namespace {

// A started game in real windows whose host reads a fake wall clock.
// With `realBoxes`, the boxes are Qt's own dialogs, opened over the host's screen on view.
// Its pictures are read from `appFolder`: the built-in ones where that has no Pictures folder.
struct HostedGame {
    fakes::FakeWallClock wall;
    fakes::FakePlatform fake;
    std::string folder;
    QtPictures pictures{folder};
    QtBoxes qtBoxes;
    Platform platform;
    Game game{platform};
    GameHost host{game, wall};

    explicit HostedGame(bool realBoxes = false, std::string appFolder = "/opt/vq")
        : folder(std::move(appFolder)),
          platform{realBoxes ? static_cast<Boxes&>(qtBoxes) : fake.boxes,
                   fake.exit,
                   fake.random,
                   pictures,
                   fake.sound,
                   folder} {
        qtBoxes.setOwner([this] { return host.frontWindow(); });
        game.shell().start();
    }

    // Lets the wall clock run on for `ms`, the host woken as its timer would be.
    void wait(Millis ms) { fakes::runWallClock(host, wall, ms); }
    ScreenWindow& window(ScreenId id) {
        ScreenWindow* w = host.window(id);
        EXPECT_NE(w, nullptr) << screenName(id);
        return *w;
    }
    void press(ScreenId id, const char* button) {
        QPushButton* b = window(id).button(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    void choose(ScreenId id, const char* item) {
        QAction* a = window(id).menuItem(item);
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }
    std::string caption(ScreenId id, const char* label) {
        const Form* form = game.screen(id).form();
        if (form == nullptr) {
            return "<" + std::string(screenName(id)) + " not loaded>";
        }
        const auto* l = dynamic_cast<const Label*>(form->find(label));
        return l != nullptr ? l->caption() : "<no " + std::string(label) + ">";
    }
    int pipsShown() {
        int shown = 0;
        for (int i = 0; i < 10; ++i) {
            const Control* pip =
                game.screen(ScreenId::Round).form()->find("shpHealth(" + std::to_string(i) + ")");
            shown += (pip != nullptr && pip->visible()) ? 1 : 0;
        }
        return shown;
    }
};

TEST(GameTimeTest, ARoundStartedAfterLingeringOnTheTitleStartsFresh) {
    HostedGame g;
    g.wait(6900);
    g.press(ScreenId::Title, "cmdPlay");
    ASSERT_TRUE(g.game.screen(ScreenId::Round).visible());
    EXPECT_EQ(g.caption(ScreenId::Round, "lblTime"), "Time: 90");
    EXPECT_EQ(g.caption(ScreenId::Round, "lblScore"), "Score: 0");
    EXPECT_EQ(g.pipsShown(), 10);
    EXPECT_EQ(g.game.state().TimeLeft, 90);
    // The first second of the round is a whole second after "Play the Game".
    g.wait(999);
    EXPECT_EQ(g.caption(ScreenId::Round, "lblTime"), "Time: 90");
    g.wait(1);
    EXPECT_EQ(g.caption(ScreenId::Round, "lblTime"), "Time: 89");
    g.wait(1000);
    EXPECT_EQ(g.caption(ScreenId::Round, "lblTime"), "Time: 88");
}

// Back on the title after a long read: its line shows for seven seconds, then the credits run
// one line every seven seconds, and each hint has its turn.
TEST(GameTimeTest, TheTickerAfterALongStayOnAHistoryPageRunsFromTheStart) {
    HostedGame g;
    g.press(ScreenId::Title, "cmdSkip");
    g.wait(75000);
    g.press(ScreenId::Info, "cmdTitle");
    ASSERT_TRUE(g.game.screen(ScreenId::Title).visible());
    const std::array<const char*, 6> credits = {
        "",          "Pellworth - Programmer", "Hessop - Tester", "Beta v1.7",
        "Beta v1.7", "Vescarro's Quorvane"};
    std::string shown = "Vescarro's Quorvane";
    for (int tick = 1; tick <= 50; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        g.wait(6999);
        ASSERT_EQ(g.caption(ScreenId::Title, "lblText"), shown);
        g.wait(1);
        shown = credits[static_cast<std::size_t>((tick - 1) % 5 + 1)];
        if (tick == 10) {
            shown = "Alternate music password: 'TuneSwap' and 'TuneSwap2'";
        } else if (tick == 20) {
            shown = "See number of shots password: 'Mags'";
        } else if (tick == 50) {
            shown = "Invincibility password: 'SteelSkinOn'";
        }
        ASSERT_EQ(g.caption(ScreenId::Title, "lblText"), shown);
    }
}

// Each box of the title screen, held open for a minute three seconds into the ticker's seven:
// the ticker ticks four seconds after the box closes.
TEST(GameTimeTest, ABoxHeldOpenKeepsTheTimeCountedBeforeIt) {
    for (const char* item : {"mnuHowToPlayItem", "mnuAbout", "mnuPasswordItem"}) {
        SCOPED_TRACE(item);
        HostedGame g;
        g.wait(3000);
        int opened = 0;
        g.fake.boxes.onOpen = [&] {
            ++opened;
            g.wait(60000);
        };
        g.choose(ScreenId::Title, item);
        g.fake.boxes.onOpen = nullptr;
        ASSERT_EQ(opened, 1);
        g.wait(3999);
        EXPECT_EQ(g.caption(ScreenId::Title, "lblText"), "Vescarro's Quorvane");
        g.wait(1);
        EXPECT_EQ(g.caption(ScreenId::Title, "lblText"), "Pellworth - Programmer");
    }
}

// What the window last painted, as its backing store holds it, and the window drawn afresh.
struct Painted {
    QImage shown;
    QImage current;
};

Painted paintedAndCurrent(ScreenWindow& w) {
    QWidget* client = w.clientArea();
    const qreal dpr = w.devicePixelRatio();
    const QRect inWindow(QPointF(client->pos() * dpr).toPoint(),
                         QSizeF(client->size() * dpr).toSize());
    QBackingStore* store = w.backingStore();
    const auto* painted = store != nullptr ? dynamic_cast<QImage*>(store->paintDevice()) : nullptr;
    if (painted == nullptr) {
        return {};
    }
    return {painted->copy(inWindow).convertToFormat(QImage::Format_RGB32),
            client->grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

// Where the painted window first differs from the window drawn afresh, in device pixels.
std::string firstDifference(const Painted& p) {
    for (int y = 0; y < p.shown.height(); ++y) {
        for (int x = 0; x < p.shown.width(); ++x) {
            if (p.shown.pixel(x, y) != p.current.pixel(x, y)) {
                return std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "no pixel";
}

// The end message opens inside the tick that ends the round: the screen under it must already
// show that tick's state, the last second on the clock or the last pip gone.
TEST(GameTimeTest, TheEndMessageStandsOverThePaintedFinalState) {
    struct Case {
        const char* title;
        bool won;
    };
    for (const Case& c : {Case{"You Win!", true}, Case{"You Lost!", false}}) {
        SCOPED_TRACE(c.title);
        HostedGame g;
        g.press(ScreenId::Title, "cmdPlay");
        ScreenWindow& w = g.window(ScreenId::Round);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        std::string caption;
        int pips = -1;
        bool samePicture = false;
        g.fake.boxes.onOpen = [&] {
            caption = g.caption(ScreenId::Round, "lblTime");
            pips = g.pipsShown();
            const Painted p = paintedAndCurrent(w);
            samePicture = !p.shown.isNull() && p.shown == p.current;
        };
        if (c.won) {
            g.game.state().TimeLeft = 1;
            g.wait(1000);
        } else {
            g.game.state().Health = -1;
            QTest::mouseClick(w.clientArea(), Qt::LeftButton, {}, QPoint(300, 400));
            g.wait(0);
        }
        g.fake.boxes.onOpen = nullptr;
        ASSERT_EQ(g.fake.entries(std::string("message|") + c.title).size(), 1U);
        if (c.won) {
            EXPECT_EQ(caption, "Time: 0");
        } else {
            EXPECT_EQ(pips, 0);
        }
        EXPECT_TRUE(samePicture) << "the window under the box shows an older state";
    }
}

// The window repaints only the places that changed (a gangster's flash, a caption, a pip):
// what it shows must still be the whole screen as it stands, moment after moment of a round.
// With the built-in pictures a gangster's flash keeps his size; with run-time pictures of other
// sizes it grows or shrinks, and the place it leaves must be repainted too: a firing picture
// larger than the waiting one in the upper window, a smaller one at both doorways.
TEST(GameTimeTest, WhatIsPaintedIsTheScreenAsItStands) {
    struct Case {
        const char* pictures;
        std::vector<std::pair<const char*, QSize>> files;
    };
    const Case cases[] = {
        {"built in", {}},
        {"run-time firing pictures of other sizes",
         {{"Top_Right_Gangster_Shooting.bmp", {83, 121}},
          {"Front_Gangster_Shooting.bmp", {31, 70}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        QTemporaryDir app;
        QDir(app.path()).mkpath("Pictures");
        for (const auto& [name, size] : c.files) {
            QImage image(size, QImage::Format_RGB888);
            image.fill(QColor(230, 40, 200));  // like nothing in the street
            ASSERT_TRUE(image.save(app.filePath(QStringLiteral("Pictures/") + name), "BMP"));
        }
        HostedGame g(false, c.files.empty() ? "/opt/vq" : app.path().toStdString());
        // Every free place fills at its first tick, with the shortest delay.
        g.fake.random.last = 0.0F;
        g.press(ScreenId::Title, "cmdPlay");
        ScreenWindow& w = g.window(ScreenId::Round);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        int steps = 0;
        int grew = 0;  // flashes that made a gangster larger than before, or smaller
        int shrank = 0;
        const auto heights = [&g] {
            const Form* form = g.game.screen(ScreenId::Round).form();
            return std::pair{form->find("imgTREnemy")->rect().height,
                             form->find("imgFEnemy")->rect().height};
        };
        for (; steps < 40; ++steps) {
            SCOPED_TRACE("at " + std::to_string(steps * 137) + " ms");
            const auto before = heights();
            g.wait(137);
            if (!g.game.screen(ScreenId::Round).loaded()) {
                break;  // the gang has won the round
            }
            const auto after = heights();
            for (const auto& [was, is] :
                 {std::pair{before.first, after.first}, std::pair{before.second, after.second}}) {
                grew += is > was ? 1 : 0;
                shrank += is < was ? 1 : 0;
            }
            if (steps % 7 == 3) {  // now and then a shot at the gangster in the upper window
                QTest::mouseClick(w.clientArea(), Qt::LeftButton, {}, QPoint(590, 140));
                g.wait(0);  // the refresh that the shot asks for
            }
            QCoreApplication::processEvents();
            const Painted p = paintedAndCurrent(w);
            ASSERT_FALSE(p.shown.isNull());
            ASSERT_TRUE(p.shown == p.current) << "stale pixels at " << firstDifference(p);
        }
        EXPECT_GT(steps, 20);
        EXPECT_GT(g.game.state().Score, 0);
        EXPECT_LT(g.game.state().Health, 9);
        if (!c.files.empty()) {
            EXPECT_GT(grew, 0) << "no gangster grew";
            EXPECT_GT(shrank, 0) << "no gangster shrank";
        }
    }
}

// The real boxes: centred over the screen that opened them, and the focus back on that screen
// once they close, so that the round goes on without a click.
TEST(GameTimeTest, ABoxOpensOverItsScreenAndHandsTheFocusBack) {
    HostedGame g(true);
    g.press(ScreenId::Title, "cmdPlay");
    ScreenWindow* w = &g.window(ScreenId::Round);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    QPoint boxCentre;
    QString boxTitle;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box != nullptr) {
            boxTitle = box->windowTitle();
            boxCentre = box->frameGeometry().center();
            box->close();
        }
    });
    w->menuItem("mnuHowToPlayItem")->trigger();
    EXPECT_EQ(boxTitle, "How To Play");
    const QPoint centre = w->frameGeometry().center();
    EXPECT_LE((boxCentre - centre).manhattanLength(), 4)
        << "box centred at " << boxCentre.x() << "," << boxCentre.y() << ", screen at "
        << centre.x() << "," << centre.y();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_FALSE(g.game.scheduler().paused());
}

// The host's own wake-up timer, as the event loop fires it: armed for the game's next tick
// however near it is (a shot's gunshot is due a millisecond after it; the 100 ms flash and the
// clock's second as well), and that tick runs when it fires. The refresh the shot asked for ran
// with the shot, as every input runs.
TEST(GameTimeTest, TheHostsOwnTimerWakesForTheNextTickHoweverNear) {
    HostedGame g;
    g.press(ScreenId::Title, "cmdPlay");
    g.wait(1);
    ScreenWindow& street = g.window(ScreenId::Round);
    const auto gunshots = [&g] { return g.fake.entries("mmcGunshot Sound").size(); };
    const std::size_t before = gunshots();
    // The open street, at 4000 x 7000 twips: a shot that hits nobody.
    QTest::mouseClick(street.clientArea(), Qt::LeftButton, {}, QPoint(4000 / 15, 7000 / 15));
    ASSERT_EQ(g.game.state().Shots, 1);
    EXPECT_EQ(gunshots(), before);  // its sound is a tick away
    // The gunshot, a millisecond on.
    EXPECT_TRUE(g.host.wakeTimer().isActive());
    EXPECT_EQ(g.host.wakeTimer().interval(), 1);
    g.wall.advance(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gunshots() == before + 1; }, 5000));
    // Then the next tick of the round's own, armed anew as the timer fired.
    EXPECT_TRUE(g.host.wakeTimer().isActive());
    EXPECT_EQ(g.host.wakeTimer().interval(), g.host.clock().untilNextTick().value_or(-1));
}

// Keyboard play on the real windows: off by default, on while a screen reader is active or
// when the player asked for it; a number key then shoots at its place, from the top row or the
// keypad, and the street's description says that the keys shoot.
TEST(GameTimeTest, NumberKeysShootOnlyInKeyboardPlay) {
    QAccessible::setActive(false);
    HostedGame g;
    g.fake.random.last = 0.0F;  // everyone shows at his first appearance tick
    g.press(ScreenId::Title, "cmdPlay");
    g.wait(2032);
    g.fake.random.last = 0.99F;
    ScreenWindow& street = g.window(ScreenId::Round);
    ASSERT_TRUE(g.game.screen(ScreenId::Round).form()->find("imgFEnemy")->visible());
    EXPECT_FALSE(g.game.shell().keyboardPlay());
    QTest::keyClick(&street, Qt::Key_1);
    EXPECT_EQ(g.game.state().Shots, 0);
    EXPECT_EQ(street.accessibleDescription().indexOf(QStringLiteral("Keys 1 to 5")), -1);

    QAccessible::setActive(true);  // a screen reader starts
    EXPECT_TRUE(g.game.shell().keyboardPlay());
    EXPECT_EQ(street.accessibleDescription(), QString::fromUtf8(kStreetByEar));
    QTest::keyClick(&street, Qt::Key_1);
    EXPECT_FALSE(g.game.screen(ScreenId::Round).form()->find("imgFEnemy")->visible());
    QTest::keyClick(&street, Qt::Key_5, Qt::KeypadModifier);
    EXPECT_FALSE(g.game.screen(ScreenId::Round).form()->find("imgBREnemy")->visible());
    EXPECT_EQ(g.game.state().Score, 2);
    QTest::keyClick(&street, Qt::Key_2, Qt::ControlModifier);  // not a bare number key
    EXPECT_EQ(g.game.state().Shots, 2);
    // A key held down is one shot: its auto-repeats shoot no more.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"), true);
    for (int i = 0; i < 3; ++i) {
        QApplication::sendEvent(&street, &held);
    }
    EXPECT_EQ(g.game.state().Shots, 2);

    QAccessible::setActive(false);  // it stops: back to the game as it was
    EXPECT_FALSE(g.game.shell().keyboardPlay());
    QTest::keyClick(&street, Qt::Key_2);
    EXPECT_EQ(g.game.state().Shots, 2);
    g.host.setKeyboardPlayAsked(true);  // --keyboard
    QTest::keyClick(&street, Qt::Key_2);
    EXPECT_EQ(g.game.state().Score, 3);
}

// Whether a screen reader listens reaches the game as the host learns it: while one does, the
// title music steps back under its speech. Keyboard play asked for on the command line is no
// screen reader, and the music stays as it is.
TEST(GameTimeTest, TheTitleMusicStepsBackWhileAScreenReaderListens) {
    QAccessible::setActive(false);
    HostedGame g;
    const auto music = [&g] { return g.fake.sound.live.at("mmcBG")->volume; };
    g.host.setKeyboardPlayAsked(true);  // --keyboard
    EXPECT_FALSE(g.game.shell().readerListening());
    EXPECT_EQ(music(), 1.0F);
    QAccessible::setActive(true);  // a screen reader starts
    EXPECT_TRUE(g.game.shell().readerListening());
    EXPECT_EQ(music(), kMusicUnderSpeech);
    QAccessible::setActive(false);  // it stops
    EXPECT_FALSE(g.game.shell().readerListening());
    EXPECT_TRUE(g.game.shell().keyboardPlay());
    EXPECT_EQ(music(), 1.0F);
}

}  // namespace
}  // namespace vq::desktop
