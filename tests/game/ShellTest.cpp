#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FakeWallClock.h"
#include "GameFixture.h"
#include "shell/Texts.h"
#include "time/GameClock.h"
#include "time/Presence.h"

namespace vq {
namespace {

using fakes::GameFixture;

// Writes down what a view would be told.
class Recorder : public ShellObserver {
public:
    void screenLoaded(Screen& s) override { events.push_back("load " + name(s)); }
    void screenShown(Screen& s) override { events.push_back("show " + name(s)); }
    void screenUnloaded(Screen& s) override { events.push_back("unload " + name(s)); }
    void programEnded() override { events.push_back("end"); }
    std::vector<std::string> events;

private:
    static std::string name(const Screen& s) { return std::string(screenName(s.id())); }
};

class ShellTest : public GameFixture {
protected:
    Recorder recorder;
    ShellTest() { game.shell().setObserver(&recorder); }

    // Starts the program and walks to `id` the way a player would.
    void reach(ScreenId id) {
        start();
        fakes::walkTo(game, id);
        ASSERT_EQ(loadedScreens(), std::vector<ScreenId>{id});
        recorder.events.clear();
    }
};

TEST_F(ShellTest, StartUpShowsOnlyTheTitleScreen) {
    start();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"load frmGameMain", "load frmTitle",
                                                         "show frmTitle", "unload frmGameMain"}));
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Title});
    EXPECT_TRUE(screen(ScreenId::Title).visible());
    EXPECT_FALSE(screen(ScreenId::Round).visible());
    EXPECT_EQ(fake.entries("mmcBG Play").size(), 1U);  // the title's Load ran once
    EXPECT_EQ(state().TitleShown, -1);
    // The rest of the game screen's Load still ran, on the shared state only.
    EXPECT_EQ(state().Health, 9);
    EXPECT_EQ(state().TimeLeft, 90);
    // Nothing of the game screen is left ticking.
    EXPECT_EQ(game.scheduler().timerCount(), 1U);  // the title's credits ticker
}

struct Route {
    ScreenId from;
    const char* control;  // a button or a menu item of `from`
    bool isButton;
    int to;  // a ScreenId, kExits, or kStays
};
constexpr int kExits = -1;
constexpr int kStays = -2;

constexpr int to(ScreenId id) {
    return static_cast<int>(id);
}

const Route kRoutes[] = {
    {ScreenId::Title, "cmdPlay", true, to(ScreenId::Round)},
    {ScreenId::Title, "cmdSkip", true, to(ScreenId::Info)},
    {ScreenId::Title, "cmdQuit", true, kExits},
    {ScreenId::Title, "mnuExitItem", false, kExits},
    {ScreenId::Title, "mnuBackITem", false, kStays},
    {ScreenId::Round, "mnuBackItem", false, to(ScreenId::Title)},
    {ScreenId::Round, "mnuPasswordItem", false, kStays},
    {ScreenId::Round, "mnuExitItem", false, kExits},
    {ScreenId::Info, "cmdBack", true, kStays},
    {ScreenId::Info, "cmdTitle", true, to(ScreenId::Title)},
    {ScreenId::Info, "cmdForward", true, to(ScreenId::Info2)},
    {ScreenId::Info, "mnuBackToTitle", false, to(ScreenId::Title)},
    {ScreenId::Info, "mnuPW", false, kStays},
    {ScreenId::Info, "mnuExit", false, kExits},
    {ScreenId::Info2, "cmdBack", true, to(ScreenId::Info)},
    {ScreenId::Info2, "cmdTitle", true, to(ScreenId::Title)},
    {ScreenId::Info2, "cmdForward", true, to(ScreenId::Info3)},
    {ScreenId::Info2, "mnuBTT", false, to(ScreenId::Title)},
    {ScreenId::Info2, "mnuPWItem", false, kStays},
    {ScreenId::Info2, "mnuExitItem", false, kExits},
    {ScreenId::Info3, "cmdBack", true, to(ScreenId::Info2)},
    {ScreenId::Info3, "cmdTitle", true, to(ScreenId::Title)},
    {ScreenId::Info3, "cmdForward", true, to(ScreenId::Info4)},
    {ScreenId::Info3, "mnuBTTItem", false, to(ScreenId::Title)},
    {ScreenId::Info3, "mnuPW", false, kStays},
    {ScreenId::Info3, "mnuExit", false, kExits},
    {ScreenId::Info4, "cmdBack", true, to(ScreenId::Info3)},
    {ScreenId::Info4, "cmdTitle", true, to(ScreenId::Title)},
    {ScreenId::Info4, "cmdForward", true, kStays},
    {ScreenId::Info4, "mnuBTT", false, to(ScreenId::Title)},
    {ScreenId::Info4, "mnuPW", false, kStays},
    {ScreenId::Info4, "mnuExit", false, kExits},
};

TEST_F(ShellTest, NavigationGraph) {
    for (const Route& r : kRoutes) {
        SCOPED_TRACE(std::string(screenName(r.from)) + " " + r.control);
        // A fresh program for every route.
        fakes::FakePlatform f;
        Game g(f.platform);
        Recorder rec;
        g.shell().setObserver(&rec);
        g.shell().start();
        fakes::walkTo(g, r.from);
        rec.events.clear();

        Screen& from = g.screen(r.from);
        if (r.isButton) {
            from.clickButton(r.control);
        } else {
            from.chooseMenuItem(r.control);
        }

        if (r.to == kExits) {
            EXPECT_EQ(f.exit.calls, 1);
            EXPECT_EQ(rec.events, std::vector<std::string>{"end"});  // no Unload ran
            EXPECT_TRUE(from.loaded());
        } else if (r.to == kStays) {
            EXPECT_EQ(f.exit.calls, 0);
            EXPECT_TRUE(rec.events.empty());
            EXPECT_TRUE(from.visible());
        } else {
            const auto target = static_cast<ScreenId>(r.to);
            const std::string targetName(screenName(target));
            const std::string fromName(screenName(r.from));
            // The new screen loads and shows before the old one unloads.
            EXPECT_EQ(rec.events,
                      (std::vector<std::string>{"load " + targetName, "show " + targetName,
                                                "unload " + fromName}));
            EXPECT_TRUE(g.screen(target).visible());
            EXPECT_FALSE(from.loaded());
        }
    }
}

// A name that a screen does not have is a mistake in the program, and says so: a misspelled
// name in a test must not pass as a control that does nothing.
TEST_F(ShellTest, AnUnknownControlNameIsAnError) {
    reach(ScreenId::Info);
    EXPECT_THROW(screen(ScreenId::Info).clickButton("cmdBak"), std::invalid_argument);
    EXPECT_THROW(screen(ScreenId::Info).chooseMenuItem("mnuPWItem"), std::invalid_argument);
    EXPECT_THROW(screen(ScreenId::Round).clickButton("cmdPlay"), std::invalid_argument);
    EXPECT_TRUE(screen(ScreenId::Info).visible());
}

TEST_F(ShellTest, CtrlXEndsTheProgramOnEveryScreenButTheLastHistoryPage) {
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        fakes::FakePlatform f;
        Game g(f.platform);
        g.shell().start();
        fakes::walkTo(g, id);
        g.screen(id).pressCtrlX();
        EXPECT_EQ(f.exit.calls, id == ScreenId::Info4 ? 0 : 1);
    }
}

TEST_F(ShellTest, ExitRunsNoUnloadHandler) {
    reach(ScreenId::Title);
    screen(ScreenId::Title).clickButton("cmdQuit");
    EXPECT_TRUE(fake.entries("mmcBG Stop").empty());  // the title's Unload did not run

    fakes::FakePlatform f;
    Game g(f.platform);
    g.shell().start();
    g.screen(ScreenId::Title).clickButton("cmdPlay");
    g.state().ShowShots = -1;
    g.state().Invincible = -1;
    g.screen(ScreenId::Round).chooseMenuItem("mnuExitItem");
    EXPECT_EQ(g.state().ShowShots, -1);  // the game screen's Unload did not run
    EXPECT_EQ(g.state().Invincible, -1);
    // Nothing ticks after the end.
    const Module1 before = g.state();
    g.scheduler().advanceBy(10'000);
    EXPECT_EQ(g.state().TimeLeft, before.TimeLeft);
}

TEST_F(ShellTest, PlayStartsTheRoundBeforeTheTitleMusicStops) {
    reach(ScreenId::Title);
    state().TimeLeft = 3;
    int timeLeftWhenMusicStopped = 0;
    fake.log.tap = [&](const std::string& line) {
        if (line == "mmcBG Stop") {
            timeLeftWhenMusicStopped = state().TimeLeft;
        }
    };
    play();
    EXPECT_EQ(timeLeftWhenMusicStopped, 90);
}

TEST_F(ShellTest, UnloadingAScreenThatIsNotLoadedDoesNothing) {
    reach(ScreenId::Title);
    state().ShowShots = -1;
    game.shell().unload(ScreenId::Round);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(state().ShowShots, -1);
}

TEST_F(ShellTest, InformationBoxesFromEveryScreen) {
    const std::string howTo = "information|How To Play|" + howToPlayText();
    const std::string about =
        "information|About|Vescarro's Quorvane\r\n\r\nCreated and Coded by Pellworth\r\n\r\n"
        "Credits:\r\n Pellworth - Director, Producer, Programmer\r\n Hessop - Tester\r\n\r\n"
        "v1.7 Beta";
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        fakes::FakePlatform f;
        Game g(f.platform);
        g.shell().start();
        fakes::walkTo(g, id);
        const MenuDesign& help = g.screen(id).design().menus[1];
        const Module1 before = g.state();
        g.screen(id).chooseMenuItem(help.items[0].name);
        g.screen(id).chooseMenuItem(help.items[1].name);
        g.screen(id).chooseMenuItem(help.items[1].name);
        EXPECT_EQ(f.entries("information"), (std::vector<std::string>{howTo, about, about}));
        EXPECT_EQ(g.state().TimeLeft, before.TimeLeft);
        EXPECT_EQ(g.state().Shots, before.Shots);
        EXPECT_TRUE(g.screen(id).visible());
    }
}

// A game started, with its clock on a fake wall and the player's presence kept by the game's
// rule, as a host keeps it.
struct PresenceGame {
    fakes::FakePlatform fake;
    Game game{fake.platform};
    fakes::FakeWallClock wall;
    GameClock clock{game.scheduler(), wall};
    Presence presence{clock};
    PresenceGame() { game.shell().start(); }
    bool paused() { return game.scheduler().paused(); }
};

// The player away stops game time only on the round, and only while it is on view: on every
// other screen the credits and the ticker go on; a round that comes on view while the player is
// away waits at once; and the pause ends with the round, whatever the player does.
TEST(PresenceTest, OnlyTheRoundOnViewWaitsForThePlayer) {
    for (ScreenId id : kAllScreens) {
        SCOPED_TRACE(std::string(screenName(id)));
        PresenceGame g;
        fakes::walkTo(g.game, id);
        g.presence.setOnView(&g.game.screen(id));
        g.presence.setPlayerAway(true);
        EXPECT_EQ(g.paused(), id == ScreenId::Round);
        g.presence.setPlayerAway(false);
        EXPECT_FALSE(g.paused());
    }
    PresenceGame g;
    g.presence.setOnView(&g.game.screen(ScreenId::Title));
    g.presence.setPlayerAway(true);
    g.game.screen(ScreenId::Title).clickButton("cmdPlay");
    g.presence.setOnView(&g.game.screen(ScreenId::Round));
    EXPECT_TRUE(g.paused());
    g.game.screen(ScreenId::Round).chooseMenuItem("mnuBackItem");
    g.presence.setOnView(&g.game.screen(ScreenId::Title));
    EXPECT_FALSE(g.paused());
    EXPECT_TRUE(g.presence.playerAway());
}

TEST_F(ShellTest, GameTimeStandsStillWhileABoxIsOpen) {
    reach(ScreenId::Round);
    advance(2000);
    fake.boxes.onOpen = [&] { advance(30'000); };  // the player reads for a while
    screen(ScreenId::Round).chooseMenuItem("mnuHowToPlayItem");
    EXPECT_EQ(state().TimeLeft, 88);
    EXPECT_EQ(label(ScreenId::Round, "lblTime").caption(), "Time: 88");
    fake.boxes.onOpen = nullptr;
    advance(1000);  // and the round goes on where it stood
    EXPECT_EQ(state().TimeLeft, 87);
}

TEST(ScreenTableTest, EveryScreenCarriesTheSameMenusWithItsOwnNames) {
    for (ScreenId id : kAllScreens) {
        const ScreenDesign& s = screenDesign(id);
        ASSERT_EQ(s.menus.size(), 2U);
        EXPECT_STREQ(s.menus[0].caption, "&Menu");
        EXPECT_STREQ(s.menus[1].caption, "&Help");
        std::vector<std::string> captions;
        for (const auto& m : s.menus) {
            for (const auto& item : m.items) {
                captions.emplace_back(item.caption);
            }
        }
        EXPECT_EQ(captions, (std::vector<std::string>{"Back to Title", "Password", "E&xit",
                                                      "How to Play", "About"}));
        EXPECT_EQ(s.menus[0].items[0].enabled, id != ScreenId::Title);
        EXPECT_EQ(s.menus[0].items[1].enabled, id == ScreenId::Title);
        EXPECT_EQ(s.menus[0].items[2].ctrlX, id != ScreenId::Info4);
    }
}

// Tab goes through the enabled buttons by their tab indices, not by where they stand or in
// which order the design lists them; a disabled button is left out.
TEST(ScreenTableTest, TheFocusGoesThroughTheEnabledButtonsByTabIndex) {
    const std::pair<ScreenId, std::vector<std::string>> expected[] = {
        {ScreenId::Round, {}},
        {ScreenId::Title, {"cmdPlay", "cmdSkip", "cmdQuit"}},
        {ScreenId::Info, {"cmdForward", "cmdTitle"}},
        {ScreenId::Info2, {"cmdForward", "cmdBack", "cmdTitle"}},
        {ScreenId::Info3, {"cmdForward", "cmdBack", "cmdTitle"}},
        {ScreenId::Info4, {"cmdTitle", "cmdBack"}},
    };
    for (const auto& [id, names] : expected) {
        std::vector<std::string> order;
        for (const ButtonDesign* b : focusOrder(screenDesign(id))) {
            order.emplace_back(b->name);
        }
        EXPECT_EQ(order, names) << screenName(id);
    }
}

}  // namespace
}  // namespace vq
