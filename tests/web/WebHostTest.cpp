#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "JsonTree.h"
#include "WebFixture.h"
#include "round/Module1.h"
#include "round/RoundLayout.h"
#include "shell/Shell.h"
#include "web/host/PageEvents.h"

namespace vq::web {
namespace {

using fakes::WebFixture;

using WebHostTest = WebFixture;

TEST_F(WebHostTest, OneScreenIsOnViewAtATimeThroughEveryStep) {
    // The game screen that the start-up passes through is never shown.
    EXPECT_EQ(page.entries("show"), std::vector<std::string>{"show frmTitle"});
    struct Step {
        const char* button;
        const char* shows;
    };
    const Step steps[] = {
        {"cmdSkip", "frmInfo"},     {"cmdForward", "frmInfo2"}, {"cmdForward", "frmInfo3"},
        {"cmdForward", "frmInfo4"}, {"cmdBack", "frmInfo3"},    {"cmdTitle", "frmTitle"},
        {"cmdPlay", "frmGameMain"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        click(step.button);
        EXPECT_EQ(page.screenName(), step.shows);
        ASSERT_TRUE(host.front());
        EXPECT_EQ(game.screen(*host.front()).design().name, std::string(step.shows));
        int loaded = 0;
        for (ScreenId id : kAllScreens) {
            loaded += game.screen(id).loaded() ? 1 : 0;
        }
        EXPECT_EQ(loaded, 1);
    }
}

TEST_F(WebHostTest, InputForAScreenNoLongerOnViewIsDropped) {
    host.clickButton("frmInfo", "cmdForward");  // a stale click from a page long gone
    EXPECT_EQ(page.screenName(), "frmTitle");
    EXPECT_EQ(page.entries("show").size(), 1U);
}

TEST_F(WebHostTest, OneTimerIsArmedForTheNextTickAndNoneWhenNothingRuns) {
    // The title's credits line moves every seven seconds.
    ASSERT_TRUE(page.due.has_value());
    EXPECT_EQ(*page.due - wall.now(), 7000);
    pass(7000);
    EXPECT_EQ(text("lblText"), "Pellworth - Programmer");
    ASSERT_TRUE(page.due.has_value());
    EXPECT_EQ(*page.due - wall.now(), 7000);
    // The history pages have no timers: nothing wakes the page.
    click("cmdSkip");
    EXPECT_FALSE(page.due.has_value());
}

TEST_F(WebHostTest, InputHappensNowEvenWhenTheTimerIsLate) {
    click("cmdPlay");
    // The browser held the timer back (a busy or hidden tab): three seconds pass unseen.
    wall.advance(3000);
    host.clickClient("frmGameMain", 400.0, 300.0);  // a missed shot on the street
    EXPECT_EQ(state().TimeLeft, 87);
    EXPECT_EQ(state().Shots, 1);
    EXPECT_EQ(text("lblTime"), "Time: 87");
}

TEST_F(WebHostTest, AClickIsReadInTwipsAsTheDesktopReadsIt) {
    click("cmdPlay");
    // The status captions take clicks and do nothing; just beside them is the street.
    const TwipRect score = kStatusLabels[2].rect;
    host.clickClient("frmGameMain", (score.left + score.width - 1) / 15.0,
                     (score.top + score.height - 1) / 15.0);
    EXPECT_EQ(state().Shots, 0);
    host.clickClient("frmGameMain", (score.left + score.width) / 15.0, 5.0);
    EXPECT_EQ(state().Shots, 1);
}

TEST_F(WebHostTest, ARefreshSendsOnlyTheControlsThatChanged) {
    click("cmdPlay");
    page.updates.clear();
    // The screen's refresh runs as soon as the click's handler has returned, in the same
    // dispatch: the next frame shows the shot.
    host.clickClient("frmGameMain", 400.0, 300.0);
    ASSERT_EQ(page.updates.size(), 1U);
    ASSERT_EQ(page.updates[0].size(), 1U);
    EXPECT_EQ(page.onView->controls[page.updates[0][0]].name, "lblBullets");
    EXPECT_EQ(text("lblBullets"), "Bullet: 1");
    // Nothing changed, nothing sent.
    page.updates.clear();
    host.dispatch([] {});
    EXPECT_TRUE(page.updates.empty());
}

TEST_F(WebHostTest, ABoxStopsGameTimeAndTheTimerUntilItCloses) {
    click("cmdPlay");
    pass(1500);
    ASSERT_EQ(state().TimeLeft, 89);
    ASSERT_TRUE(page.due.has_value());
    const Millis nextTick = *page.due - wall.now();
    bool timerUnderBox = true;
    page.whileBoxOpen = [&](const fakes::FakePage::Box&) -> std::optional<std::string> {
        timerUnderBox = page.due.has_value();
        pass(60'000);  // the player reads for a minute
        return std::nullopt;
    };
    choose("mnuHowToPlayItem");
    ASSERT_EQ(page.boxes.size(), 1U);
    EXPECT_EQ(page.boxes[0].title, "How To Play");
    EXPECT_FALSE(timerUnderBox);
    EXPECT_EQ(state().TimeLeft, 89);
    // The round goes on from where it stood: its next tick is as far away as before the box,
    // and its next second half a second away.
    ASSERT_TRUE(page.due.has_value());
    EXPECT_EQ(*page.due - wall.now(), nextTick);
    pass(499);
    EXPECT_EQ(state().TimeLeft, 89);
    pass(1);
    EXPECT_EQ(state().TimeLeft, 88);
}

// The page cannot reach the game while it waits in a box: it keeps what happens meanwhile and
// hands it over as the box closes. Input and wake-ups from under the box are dropped, as the
// desktop drops input to the screens under a modal box; the player's comings and goings count
// as they stand when the box has gone.
TEST_F(WebHostTest, WhatHappensUnderABoxIsDroppedOrWaitsForTheBoxToClose) {
    struct Case {
        const char* name;
        std::vector<PageEvent> underBox;
        int shots;
        bool ended;
        int timeLeft;  // a second after the box
    };
    const PresenceChanged gone{false, false};
    const PresenceChanged hidden{true, true};
    const PresenceChanged back{false, true};
    const Case cases[] = {
        {"a shot on the street", {ClientPressed{"frmGameMain", 400.0, 300.0, 0}}, 0, false, 89},
        {"E&xit chosen", {MenuItemChosen{"frmGameMain", "mnuExitItem"}}, 0, false, 89},
        {"Ctrl+X", {CtrlXPressed{"frmGameMain"}}, 0, false, 89},
        {"the timer", {TimerFired{}, TimerFired{}}, 0, false, 89},
        {"gone", {gone}, 0, false, 90},
        {"hidden", {hidden}, 0, false, 90},
        {"gone and back", {gone, back}, 0, false, 89},
        {"back, gone, hidden, back, gone", {back, gone, hidden, back, gone}, 0, false, 90},
        {"a shot, then gone and back",
         {ClientPressed{"frmGameMain", 1.0, 1.0, 0}, gone, back},
         0,
         false,
         89},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::WebGame w{wall, random};
        fakes::FakePage& p = w.page;
        Game& g = w.game;
        p.send(ButtonClicked{"frmTitle", "cmdPlay"});
        ASSERT_EQ(p.screenName(), "frmGameMain");
        p.whileBoxOpen = [&](const fakes::FakePage::Box&) -> std::optional<std::string> {
            wall.advance(5000);
            for (const PageEvent& event : c.underBox) {
                p.send(event);
            }
            return std::nullopt;
        };
        p.send(MenuItemChosen{"frmGameMain", "mnuHowToPlayItem"});
        ASSERT_EQ(p.boxes.size(), 1U);
        p.whileBoxOpen = nullptr;
        EXPECT_EQ(g.state().Shots, c.shots);
        EXPECT_EQ(g.shell().ended(), c.ended);
        // Advance as the page's timer would.
        const Millis until = wall.now() + 1000;
        while (p.due && *p.due <= until) {
            wall.advance(*p.due - wall.now());
            p.due.reset();
            p.send(TimerFired{});
        }
        wall.advance(until - wall.now());
        EXPECT_EQ(g.state().TimeLeft, c.timeLeft);
        // What was dropped stays dropped: the same input now counts.
        p.send(CtrlXPressed{"frmGameMain"});
        EXPECT_TRUE(g.shell().ended());
    }
}

// The music's end that comes under a box restarts the title track once the box has gone: the
// game hears it then, in order with the other ends, and a stale one stays stale.
TEST_F(WebHostTest, AMusicEndUnderABoxIsHeardOnceTheBoxHasClosed) {
    const std::uint64_t stale = page.musicGeneration;
    host.dispatch([&] { sound.musicEnded(stale); });  // the track ran out and started again
    const std::uint64_t playing = page.musicGeneration;
    ASSERT_NE(stale, playing);
    page.calls.clear();
    page.whileBoxOpen = [&](const fakes::FakePage::Box&) -> std::optional<std::string> {
        page.send(MusicEnded{stale});
        page.send(MusicEnded{playing});
        page.send(MusicEnded{playing});
        return std::nullopt;
    };
    choose("mnuPasswordItem");
    EXPECT_EQ(page.calls, (std::vector<std::string>{"box Password", "box closed",
                                                    "music play Sounds/BackGroundMusic.wav"}));
}

TEST_F(WebHostTest, TheEndMessageStandsOverTheRoundsLastSecond) {
    click("cmdPlay");
    std::string timeUnderBox;
    page.whileBoxOpen = [&](const fakes::FakePage::Box&) -> std::optional<std::string> {
        timeUnderBox = text("lblTime");
        return std::nullopt;
    };
    pass(90'000);
    ASSERT_EQ(page.boxes.size(), 1U);
    EXPECT_EQ(page.boxes[0].title, "You Win!");
    EXPECT_EQ(timeUnderBox, "Time: 0");
    EXPECT_EQ(page.screenName(), "frmInfo");
}

TEST_F(WebHostTest, TheRoundWaitsWhileThePlayerIsAway) {
    click("cmdPlay");
    pass(400);
    host.setAway(true);
    EXPECT_FALSE(page.due.has_value());
    pass(30'000);
    EXPECT_EQ(state().TimeLeft, 90);
    host.setAway(false);
    pass(599);
    EXPECT_EQ(state().TimeLeft, 90);
    pass(1);
    EXPECT_EQ(state().TimeLeft, 89);
}

TEST_F(WebHostTest, OnlyTheRoundWaitsForThePlayer) {
    // Away on the title screen: its credits go on, as the desktop's do.
    host.setAway(true);
    pass(7000);
    EXPECT_EQ(text("lblText"), "Pellworth - Programmer");
    // Still away when the round begins: it waits from its first moment, and starts when the
    // player comes back.
    host.clickButton("frmTitle", "cmdPlay");
    pass(5000);
    EXPECT_EQ(state().TimeLeft, 90);
    host.setAway(false);
    pass(1000);
    EXPECT_EQ(state().TimeLeft, 89);
    // The pause belongs to the round: after it, the history pages are not away.
    host.setAway(true);
    host.setAway(false);
    host.pressCtrlX("frmGameMain");
    EXPECT_TRUE(game.shell().ended());
}

TEST_F(WebHostTest, ThePasswordBoxTakesTheTypedCode) {
    page.whileBoxOpen = [](const fakes::FakePage::Box& box) -> std::optional<std::string> {
        EXPECT_EQ(box.kind, BoxKind::Input);
        return std::string("mags");
    };
    choose("mnuPasswordItem");
    ASSERT_EQ(page.boxes.size(), 1U);
    EXPECT_EQ(page.boxes[0].title, "Password");
    EXPECT_EQ(page.entries("beep").size(), 1U);
    click("cmdPlay");
    EXPECT_TRUE(page.control("lblBullets").visible);
    EXPECT_EQ(text("lblBullets"), "Bullet: 0");
}

TEST_F(WebHostTest, ACancelledPasswordBoxChangesNothing) {
    page.whileBoxOpen = [](const fakes::FakePage::Box&) -> std::optional<std::string> {
        return std::nullopt;
    };
    choose("mnuPasswordItem");
    EXPECT_TRUE(page.entries("beep").empty());
    click("cmdPlay");
    EXPECT_FALSE(page.control("lblBullets").visible);
}

TEST_F(WebHostTest, TheEndOfTheGameShowsTheEndedPageAndStopsEverything) {
    // Each way out, from a fresh game: "Quit", "E&xit" and Ctrl+X.
    const std::vector<std::function<void(WebHost&)>> ways = {
        [](WebHost& h) { h.clickButton("frmTitle", "cmdQuit"); },
        [](WebHost& h) { h.chooseMenuItem("frmTitle", "mnuExitItem"); },
        [](WebHost& h) { h.pressCtrlX("frmTitle"); },
    };
    for (const auto& end : ways) {
        fakes::WebGame w{wall, random};
        fakes::FakePage& p = w.page;
        WebHost& h = w.host;
        const std::uint64_t music = p.musicGeneration;
        end(h);
        EXPECT_EQ(p.endings, 1);
        EXPECT_FALSE(p.due.has_value());
        EXPECT_TRUE(h.ended());
        const std::size_t calls = p.calls.size();
        p.send(ButtonClicked{"frmTitle", "cmdPlay"});
        p.send(TimerFired{});
        p.send(PresenceChanged{true, false});
        p.send(MusicEnded{music});
        h.clickButton("frmTitle", "cmdPlay");
        EXPECT_EQ(p.calls.size(), calls);
        EXPECT_FALSE(p.due.has_value());
        EXPECT_FALSE(h.takesCtrlX("frmTitle"));
    }
}

TEST_F(WebHostTest, CtrlXLeavesOnlyWhereTheDesktopHasTheShortcut) {
    click("cmdSkip");
    for (int i = 0; i < 3; ++i) {
        click("cmdForward");
    }
    ASSERT_EQ(page.screenName(), "frmInfo4");
    host.pressCtrlX("frmInfo4");
    EXPECT_FALSE(game.shell().ended());
    click("cmdBack");
    host.pressCtrlX("frmInfo3");
    EXPECT_TRUE(game.shell().ended());
}

// Where the game does not take Ctrl+X, the page leaves it to the browser (Cut).
TEST_F(WebHostTest, CtrlXIsTheGamesOnlyOnScreensWithTheShortcut) {
    struct Step {
        const char* button;  // clicked first, if any
        const char* asked;   // the screen the page asks about
        bool taken;
    };
    const Step walk[] = {
        {nullptr, "frmTitle", true},      {nullptr, "frmInfo4", false},  // not the screen on view
        {"cmdSkip", "frmInfo", true},     {"cmdForward", "frmInfo2", true},
        {"cmdForward", "frmInfo3", true}, {"cmdForward", "frmInfo4", false},
        {"cmdTitle", "frmTitle", true},   {"cmdPlay", "frmGameMain", true},
        {nullptr, "frmTitle", false},
    };
    for (const Step& step : walk) {
        SCOPED_TRACE(step.asked);
        if (step.button != nullptr) {
            click(step.button);
        }
        EXPECT_EQ(host.takesCtrlX(step.asked), step.taken);
    }
}

// The page says what happened; what it means for the game is the host's to say, as the
// desktop says it.
TEST_F(WebHostTest, ThePagesFactsMeanWhatTheyMeanOnTheDesktop) {
    struct Case {
        const char* name;
        PageEvent event;
        int shots;
        bool away;
    };
    const Case cases[] = {
        {"the main button shoots", ClientPressed{"frmGameMain", 400.0, 300.0, 0}, 1, false},
        {"the middle button does not", ClientPressed{"frmGameMain", 400.0, 300.0, 1}, 0, false},
        {"nor does the right one", ClientPressed{"frmGameMain", 400.0, 300.0, 2}, 0, false},
        {"a hidden page is away", PresenceChanged{true, true}, 0, true},
        {"so is a window without the focus", PresenceChanged{false, false}, 0, true},
        {"so is a page that covers the screen to ask for the device turned",
         PresenceChanged{false, true, true}, 0, true},
        {"a shown page with the focus is here", PresenceChanged{false, true}, 0, false},
    };
    click("cmdPlay");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = state().Shots;
        page.send(c.event);
        EXPECT_EQ(state().Shots - before, c.shots);
        // Away, the round waits: no timer runs.
        EXPECT_EQ(!page.due.has_value(), c.away);
        page.send(PresenceChanged{false, true});
    }
}

TEST_F(WebHostTest, TheBoxesShowTheGamesLinesAsThePageBreaksThem) {
    struct Case {
        const char* game;
        const char* page;
    };
    const Case cases[] = {
        {"one\r\ntwo\r\n\r\nthree", "one\ntwo\n\nthree"},
        {"a lone \r stays, so does a lone \n", "a lone \r stays, so does a lone \n"},
        {"ends in\r", "ends in\r"},
        {"\r\n", "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        EXPECT_EQ(WebBoxes::pageText(c.game), c.page);
    }
    // A real box: no CR reaches the page.
    choose("mnuAbout");
    ASSERT_EQ(page.boxes.size(), 1U);
    EXPECT_EQ(page.boxes[0].text.find('\r'), std::string::npos);
}

// Keyboard play, switched on and off from the page: the screen on view is described anew, the
// title with the places and their keys (where the player can take their time), the street in a
// few words (read while the clock runs).
TEST_F(WebHostTest, KeyboardPlayFromThePageDescribesTheScreensAnew) {
    const std::string title = game.screen(ScreenId::Title).design().description;
    const std::string street = game.screen(ScreenId::Round).design().description;
    std::string keys = "The keys, from left to right:";
    for (std::size_t k = 0; k < kPlacesLeftToRight.size(); ++k) {
        keys += std::string(k == 0 ? " " : "; ") + std::to_string(k + 1) + ", " +
                kPositions[kPlacesLeftToRight[k]].name;
    }
    ASSERT_EQ(page.onView->description, title);
    page.send(KeyboardPlaySet{true});
    EXPECT_EQ(page.entries("describe").back(), "describe frmTitle");
    EXPECT_EQ(page.onView->description.rfind(title, 0), 0U);
    EXPECT_NE(page.onView->description.find(keys), std::string::npos) << page.onView->description;
    click("cmdPlay");
    EXPECT_EQ(page.onView->description, kStreetByEar);
    page.send(KeyboardPlaySet{false});
    EXPECT_EQ(page.onView->description, street);
    EXPECT_EQ(page.entries("describe").back(), "describe frmGameMain");
    page.send(KeyboardPlaySet{true});
    EXPECT_EQ(page.onView->description, kStreetByEar);
}

TEST_F(WebHostTest, NumberKeysShootAtThePlacesOnlyInKeyboardPlay) {
    // The gangster at the window above the café, the fourth place from the left, shows first.
    const std::size_t tr = 2;
    ASSERT_EQ(kPlacesLeftToRight[3], tr);
    struct Case {
        const char* name;
        bool keyboardPlay;
        int key;
        int shots;
        int score;
    };
    const Case cases[] = {
        {"the key of the place where he shows", true, 4, 1, 1},
        {"a place where none shows: a missed shot", true, 1, 1, 0},
        {"a key past the five places", true, 6, 0, 0},
        {"no keyboard play", false, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vq::fakes::ScriptedRandom showing;
        showing.last = 0.0F;  // every place fills at its first chance
        fakes::WebGame w{wall, showing};
        w.page.send(KeyboardPlaySet{c.keyboardPlay});
        w.page.send(ButtonClicked{"frmTitle", "cmdPlay"});
        wall.advance(kPositions[tr].showInterval);
        w.page.send(TimerFired{});
        ASSERT_TRUE(w.page.control(kPositions[tr].box).visible);
        ASSERT_FALSE(w.page.control(kPositions[kPlacesLeftToRight[0]].box).visible);
        w.page.send(NumberKeyPressed{"frmGameMain", c.key});
        EXPECT_EQ(w.game.state().Shots, c.shots);
        EXPECT_EQ(w.game.state().Score, c.score);
        EXPECT_EQ(w.page.control("lblScore").text, "Score: " + std::to_string(c.score));
    }
}

// A screen reader's own command on a gangster shoots him; on anything else it does nothing,
// not even a missed shot.
TEST_F(WebHostTest, AScreenReadersShootIsAClickAtTheGangstersMiddle) {
    random.last = 0.0F;
    click("cmdPlay");
    pass(kPositions[2].showInterval);
    const std::string tr = kPositions[2].box;
    ASSERT_TRUE(page.control(tr).visible);
    EXPECT_EQ(page.control(tr).action, "shoot");
    EXPECT_EQ(page.control(tr).actionLabel, "Shoot: Gangster at a window above the café");
    page.send(ActionPerformed{"frmGameMain", kPositions[0].box, "shoot"});  // not there
    page.send(ActionPerformed{"frmGameMain", tr, "wave"});
    page.send(ActionPerformed{"frmGameMain", "lblScore", ""});
    page.send(ActionPerformed{"frmTitle", tr, "shoot"});
    EXPECT_EQ(state().Shots, 0);
    page.send(ActionPerformed{"frmGameMain", tr, "shoot"});
    EXPECT_EQ(state().Score, 1);
    EXPECT_FALSE(page.control(tr).visible);
    EXPECT_EQ(page.control(tr).actionLabel, "Shoot: Gangster at a window above the café");
    page.send(ActionPerformed{"frmGameMain", tr, "shoot"});  // gone
    EXPECT_EQ(state().Shots, 1);
}

// What the game has for a screen reader reaches the page in order, paced by the game, and the
// round's end as its box opens, before the box.
TEST_F(WebHostTest, AnnouncementsReachThePageInOrder) {
    pass(20'000);
    EXPECT_TRUE(page.said.empty());  // the title has nothing to say
    click("cmdPlay");
    pass(90'000);
    EXPECT_EQ(page.said, (std::vector<std::string>{"60 seconds left.", "30 seconds left.",
                                                   "10 seconds left.", "5 seconds left.", "4.",
                                                   "3.", "2.", "1.", "You Win! Score 0."}));
    const auto said = std::find(page.calls.begin(), page.calls.end(), "say You Win! Score 0.");
    ASSERT_NE(said, page.calls.end());
    ASSERT_NE(said + 1, page.calls.end());
    EXPECT_EQ(*(said + 1), "box You Win!");
}

// Without keyboard play a screen reader hears each gangster come, by where he stands, and fall.
// In keyboard play his coming is his place's sound, at once (speech would come after he has
// fired), and the reader hears only the score.
TEST_F(WebHostTest, AGangstersComingIsSaidOrHeardByHowThePlayerPlays) {
    struct Case {
        const char* name;
        bool keyboardPlay;
        std::vector<std::string> comes;  // said as he shows
        std::string falls;               // said next, after he is shot
        std::size_t cues;
    };
    const Case cases[] = {
        {"by sight", false, {"Gangster at a window above the café."}, "Gangster down, score 1.", 0},
        {"by ear", true, {}, "Score 1.", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vq::fakes::ScriptedRandom showing;
        showing.last = 0.0F;  // every place fills at its first chance
        fakes::WebGame w{wall, showing};
        w.page.send(KeyboardPlaySet{c.keyboardPlay});
        w.page.send(ButtonClicked{"frmTitle", "cmdPlay"});
        wall.advance(kPositions[2].showInterval);
        w.page.send(TimerFired{});
        ASSERT_TRUE(w.page.control(kPositions[2].box).visible);
        EXPECT_EQ(w.page.said, c.comes);
        const auto cues = static_cast<std::size_t>(std::count_if(
            w.page.sounds.begin(), w.page.sounds.end(),
            [](const fakes::FakePage::Sound& s) { return s.url == "Sounds/Cue_TR.wav"; }));
        EXPECT_EQ(cues, c.cues);
        w.page.send(ActionPerformed{"frmGameMain", kPositions[2].box, "shoot"});
        ASSERT_EQ(w.game.state().Score, 1);
        // Said at the page's next look, paced by the game (the round's clock ticks every second).
        for (int i = 0; i < 4; ++i) {
            wall.advance(500);
            w.page.send(TimerFired{});
        }
        ASSERT_GT(w.page.said.size(), c.comes.size());
        EXPECT_EQ(w.page.said[c.comes.size()].rfind(c.falls, 0), 0U) << w.page.said[c.comes.size()];
        w.page.send(CtrlXPressed{"frmGameMain"});
    }
}

// In keyboard play each place's sound starts the moment a gangster shows there, heard from its
// side by its key (1 left to 5 right), at full volume; a gangster who stays is heard again,
// softly. Without keyboard play no place has a sound.
TEST_F(WebHostTest, InKeyboardPlayEachPlaceIsHeardFromItsSideTheMomentAGangsterShows) {
    for (const bool keyboardPlay : {true, false}) {
        SCOPED_TRACE(keyboardPlay ? "keyboard play" : "no keyboard play");
        vq::fakes::ScriptedRandom showing;
        showing.last = 0.0F;
        fakes::WebGame w{wall, showing};
        w.page.send(KeyboardPlaySet{keyboardPlay});
        // Invincible, so that five gangsters firing at once end nothing.
        w.page.whileBoxOpen = [](const fakes::FakePage::Box&) -> std::optional<std::string> {
            return std::string("SteelSkinOn");
        };
        w.page.send(MenuItemChosen{"frmTitle", "mnuPasswordItem"});
        w.page.send(ButtonClicked{"frmTitle", "cmdPlay"});
        // Wall time as the page's timer brings it, noting when each place first shows: the
        // last place's first chance comes after two seconds, his second one after four.
        std::array<std::optional<Millis>, kPositions.size()> shown{};
        const Millis until = wall.now() + 4500;
        while (w.page.due && *w.page.due <= until) {
            wall.advance(*w.page.due - wall.now());
            w.page.due.reset();
            w.page.send(TimerFired{});
            for (std::size_t i = 0; i < kPositions.size(); ++i) {
                if (!shown[i] && w.page.control(kPositions[i].box).visible) {
                    shown[i] = wall.now();
                }
            }
        }
        for (int key = 1; key <= static_cast<int>(kPlacesLeftToRight.size()); ++key) {
            SCOPED_TRACE("key " + std::to_string(key));
            const std::size_t place = kPlacesLeftToRight[static_cast<std::size_t>(key - 1)];
            const std::string cue = std::string("Sounds/Cue_") + kPositions[place].code + ".wav";
            ASSERT_TRUE(shown[place].has_value());
            std::vector<fakes::FakePage::Sound> heard;
            std::copy_if(w.page.sounds.begin(), w.page.sounds.end(), std::back_inserter(heard),
                         [&cue](const fakes::FakePage::Sound& s) { return s.url == cue; });
            if (!keyboardPlay) {
                EXPECT_TRUE(heard.empty());
                continue;
            }
            ASSERT_GE(heard.size(), 2U);
            EXPECT_EQ(heard[0].at, *shown[place]);  // in the very tick that shows him
            EXPECT_EQ(heard[0].balance, kEarBalances[static_cast<std::size_t>(key - 1)]);
            EXPECT_EQ(heard[0].volume, 1.0F);
            EXPECT_EQ(heard[1].balance, heard[0].balance);
            EXPECT_EQ(heard[1].volume, kCueRepeatVolume);
            EXPECT_GE(heard[1].at - heard[0].at, kCueRepeatInterval);
        }
        // Every cue is a file of the site.
        for (const std::string& line : w.page.consoleLines) {
            EXPECT_EQ(line.find("cannot play sound"), std::string::npos) << line;
        }
        w.page.send(CtrlXPressed{"frmGameMain"});
    }
}

// On the title, in keyboard play, the keys 1 to 5 play each place's sound from its side and say
// its name, so that the player learns them before a round; without it they do nothing.
TEST_F(WebHostTest, OnTheTitleTheNumberKeysPlayThePlacesSoundsInKeyboardPlay) {
    page.send(NumberKeyPressed{"frmTitle", 1});
    pass(2000);
    EXPECT_TRUE(page.sounds.empty());
    EXPECT_TRUE(page.said.empty());
    page.send(KeyboardPlaySet{true});
    for (int key = 1; key <= 6; ++key) {
        SCOPED_TRACE("key " + std::to_string(key));
        page.sounds.clear();
        page.said.clear();
        page.send(NumberKeyPressed{"frmTitle", key});
        pass(3000);
        if (key == 6) {
            EXPECT_TRUE(page.sounds.empty());
            EXPECT_TRUE(page.said.empty());
            continue;
        }
        const std::size_t place = kPlacesLeftToRight[static_cast<std::size_t>(key - 1)];
        ASSERT_EQ(page.sounds.size(), 1U);
        EXPECT_EQ(page.sounds[0].url, std::string("Sounds/Cue_") + kPositions[place].code + ".wav");
        EXPECT_EQ(page.sounds[0].balance, kEarBalances[static_cast<std::size_t>(key - 1)]);
        EXPECT_EQ(page.sounds[0].volume, 1.0F);
        ASSERT_EQ(page.said.size(), 1U);
        EXPECT_EQ(page.said[0].rfind(kPositions[place].name, 0), 0U) << page.said[0];
    }
}

// The page's music switch, and keyboard play (in which, the page taking a screen reader to be
// listening, the music steps back 12 dB for its speech), reach the title's track at once, also
// under a box (the switch the player made stays made), and a track started later starts at the
// volume they say.
TEST_F(WebHostTest, TheMusicFollowsThePagesSwitchesAtOnce) {
    struct Case {
        const char* name;
        std::vector<PageEvent> events;
        bool underBox;
        float heard;
    };
    const Case cases[] = {
        {"as it starts", {}, false, 1.0F},
        {"switched off", {MusicSet{false}}, false, 0.0F},
        {"off and on again", {MusicSet{false}, MusicSet{true}}, false, 1.0F},
        {"keyboard play", {KeyboardPlaySet{true}}, false, kMusicUnderSpeech},
        {"keyboard play, music off", {KeyboardPlaySet{true}, MusicSet{false}}, false, 0.0F},
        {"keyboard play on and off", {KeyboardPlaySet{true}, KeyboardPlaySet{false}}, false, 1.0F},
        {"switched off under a box", {MusicSet{false}}, true, 0.0F},
        {"keyboard play under a box", {KeyboardPlaySet{true}}, true, kMusicUnderSpeech},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakes::WebGame w{wall, random};
        ASSERT_EQ(w.page.musicVolume, 1.0F);
        std::size_t volumesTold = w.page.entries("music volume").size();
        if (c.underBox) {
            w.page.whileBoxOpen = [&](const fakes::FakePage::Box&) -> std::optional<std::string> {
                for (const PageEvent& event : c.events) {
                    w.page.send(event);
                }
                return std::nullopt;
            };
            w.page.send(MenuItemChosen{"frmTitle", "mnuHowToPlayItem"});
            ASSERT_EQ(w.page.boxes.size(), 1U);
        } else {
            for (const PageEvent& event : c.events) {
                w.page.send(event);
            }
        }
        EXPECT_EQ(w.page.musicVolume, c.heard);
        if (c.heard != 1.0F) {
            EXPECT_GT(w.page.entries("music volume").size(), volumesTold);  // at once
        }
        // A password that switches the track starts the new one as loud as the switches say.
        w.page.whileBoxOpen = [](const fakes::FakePage::Box&) -> std::optional<std::string> {
            return std::string("TuneSwap");
        };
        w.page.send(MenuItemChosen{"frmTitle", "mnuPasswordItem"});
        EXPECT_EQ(w.page.entries("music play").back(), "music play Sounds/SNM.wav");
        EXPECT_EQ(w.page.musicVolume, c.heard);
    }
}

// Each gunshot sounds from where it was fired: a gangster's from his place across the street,
// the player's own from the middle.
TEST_F(WebHostTest, AGunshotSoundsFromWhereItWasFired) {
    random.last = 0.0F;
    click("cmdPlay");
    const auto firing = [this](const char* box) {
        return page.control(box).description.find("firing") != std::string::npos;
    };
    // The leftmost gangster, in the billiard hall doorway, fires at last; the cue follows on the
    // next tick.
    while (!firing(kPositions[0].box)) {
        pass(1);
    }
    pass(1);
    ASSERT_FALSE(page.balances.empty());
    EXPECT_LT(page.balances.back(), -0.5F);
    EXPECT_EQ(page.entries("sound").back(), "sound Sounds/gunshot2.wav");
    host.clickClient("frmGameMain", 400.0, 300.0);
    pass(1);
    EXPECT_EQ(page.balances.back(), 0.0F);
}

TEST(PageEventsTest, ThePagesValuesBecomeItsEventsInOrder) {
    const std::vector<PageEvent> events = fakes::eventsFromJson(R"([
        {"type": "button", "screen": "frmTitle", "button": "cmdPlay"},
        {"type": "menuItem", "screen": "frmTitle", "item": "mnuExitItem"},
        {"type": "ctrlX", "screen": "frmInfo3"},
        {"type": "client", "screen": "frmGameMain", "x": 12.5, "y": 30, "button": 2},
        {"type": "timer"},
        {"type": "presence", "hidden": true, "focused": false},
        {"type": "musicEnded", "generation": 7},
        {"type": "presence", "hidden": false, "focused": true, "covered": true},
        {"type": "soundLoaded", "url": "Sounds/SNM.wav", "seconds": 0.25, "track": 3},
        {"type": "soundLoaded", "url": "Sounds/gunshot2.wav", "seconds": 1},
        {"type": "soundFailed", "url": "Sounds/a.wav", "failed": 404},
        {"type": "soundFailed", "url": "Sounds/b.wav", "failed": "decode", "track": 4},
        {"type": "numberKey", "screen": "frmGameMain", "number": 3},
        {"type": "numberKey", "screen": "frmGameMain", "number": 1e300},
        {"type": "perform", "screen": "frmGameMain", "control": "imgTLEnemy", "action": "shoot"},
        {"type": "keyboardPlay", "on": true},
        {"type": "keyboardPlay"},
        {"type": "music", "on": false},
        {"type": "music", "on": "off"},
        {"type": "somethingNew"},
        "not an event"
    ])");
    ASSERT_EQ(events.size(), 19U);
    const auto& button = std::get<ButtonClicked>(events[0]);
    EXPECT_EQ(button.screen + " " + button.button, "frmTitle cmdPlay");
    EXPECT_EQ(std::get<MenuItemChosen>(events[1]).item, "mnuExitItem");
    EXPECT_EQ(std::get<CtrlXPressed>(events[2]).screen, "frmInfo3");
    const auto& client = std::get<ClientPressed>(events[3]);
    EXPECT_EQ(client.x, 12.5);
    EXPECT_EQ(client.y, 30.0);
    EXPECT_EQ(client.button, 2);
    EXPECT_TRUE(std::holds_alternative<TimerFired>(events[4]));
    const auto& presence = std::get<PresenceChanged>(events[5]);
    EXPECT_TRUE(presence.hidden);
    EXPECT_FALSE(presence.focused);
    EXPECT_FALSE(presence.covered);
    EXPECT_EQ(std::get<MusicEnded>(events[6]).generation, 7U);
    EXPECT_TRUE(std::get<PresenceChanged>(events[7]).covered);
    const auto& track = std::get<SoundLoaded>(events[8]);
    EXPECT_EQ(track.seconds, 0.25);
    EXPECT_EQ(track.track, std::optional<std::uint64_t>(3));
    EXPECT_EQ(std::get<SoundLoaded>(events[9]).track, std::nullopt);
    const auto& missing = std::get<SoundFailed>(events[10]);
    EXPECT_EQ(missing.failure.httpStatus, 404);
    EXPECT_FALSE(missing.failure.undecodable);
    const auto& broken = std::get<SoundFailed>(events[11]);
    EXPECT_TRUE(broken.failure.undecodable);
    EXPECT_EQ(broken.track, std::optional<std::uint64_t>(4));
    const auto& key = std::get<NumberKeyPressed>(events[12]);
    EXPECT_EQ(key.screen, "frmGameMain");
    EXPECT_EQ(key.number, 3);
    EXPECT_EQ(std::get<NumberKeyPressed>(events[13]).number, 0);  // no digit
    const auto& shoot = std::get<ActionPerformed>(events[14]);
    EXPECT_EQ(shoot.screen + " " + shoot.control + " " + shoot.action,
              "frmGameMain imgTLEnemy shoot");
    EXPECT_TRUE(std::get<KeyboardPlaySet>(events[15]).on);
    EXPECT_FALSE(std::get<KeyboardPlaySet>(events[16]).on);
    EXPECT_FALSE(std::get<MusicSet>(events[17]).on);
    // The music is on unless the page says plainly that it is off.
    EXPECT_TRUE(std::get<MusicSet>(events[18]).on);
    // What is not an array of events is nothing.
    EXPECT_TRUE(fakes::eventsFromJson(R"({"type": "timer"})").empty());
}

}  // namespace
}  // namespace vq::web
