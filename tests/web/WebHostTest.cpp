#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "WebFixture.h"
#include "round/GameLayout.h"
#include "round/Module1.h"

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

TEST_F(WebHostTest, InputAndWakeUpsUnderABoxAreDropped) {
    click("cmdPlay");
    page.whileBoxOpen = [&](const fakes::FakePage::Box&) -> std::optional<std::string> {
        wall.advance(5000);
        host.chooseMenuItem("frmGameMain", "mnuExitItem");
        host.pressCtrlX("frmGameMain");
        host.clickClient("frmGameMain", 400.0, 300.0);
        host.wake();
        return std::nullopt;
    };
    choose("mnuAbout");
    EXPECT_FALSE(game.shell().ended());
    EXPECT_EQ(state().Shots, 0);
    EXPECT_EQ(state().TimeLeft, 90);
    EXPECT_EQ(page.endings, 0);
    // Once the box has gone, the same input counts.
    host.pressCtrlX("frmGameMain");
    EXPECT_TRUE(game.shell().ended());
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
        fakes::FakePage p{wall};
        MediaManifest m{fakes::kSiteFiles};
        WebBoxes b{p};
        WebExit e{p};
        WebPictures pics{p, m, ""};
        WebSound s{p, m, ""};
        Platform pl{b, e, random, pics, s, ""};
        Game g{pl};
        WebHost h{g, p, wall};
        h.dispatch([&] { g.shell().start(); });
        end(h);
        EXPECT_EQ(p.endings, 1);
        EXPECT_FALSE(p.due.has_value());
        EXPECT_TRUE(h.ended());
        const std::size_t calls = p.calls.size();
        h.clickButton("frmTitle", "cmdPlay");
        h.wake();
        h.setAway(true);
        EXPECT_EQ(p.calls.size(), calls);
        EXPECT_FALSE(p.due.has_value());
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

}  // namespace
}  // namespace vq::web
