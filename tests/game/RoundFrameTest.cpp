/*
 * Exercises the round screen through the shared game fixture: each test starts the program,
 * presses Play and works on the visible round. The tests read the shared state, the screen's
 * labels, controls and timers, and the fake platform's log. They pin down what a fresh load resets
 * and what carries over between rounds, and how a click is judged by where it lands. They also
 * cover how the round clock and the gunshot cue tick on advanced game time, and that unloading the
 * screen leaves none of its timers running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "round/RoundLayout.h"
#include "view/Accessible.h"

namespace vq {
namespace {

using fakes::GameFixture;

class RoundFrameTest : public GameFixture {
protected:
    // Every test body starts on a visible round; the ASSERT stops the test before its body if
    // play() did not get there.
    void SetUp() override {
        start();
        play();
        ASSERT_TRUE(screen(ScreenId::Round).visible());
    }
    Screen& gameScreen() { return screen(ScreenId::Round); }
    // Leaves through the Back to Title menu item, so the round screen's unload runs; the tests use
    // this to see what leaving clears and what it keeps.
    void backToTitle() { gameScreen().chooseMenuItem("mnuBackItem"); }
    // Coordinates are twips in the round screen's client area.
    void clickAt(int x, int y) { gameScreen().clickClient(TwipPoint{x, y}); }
};

TEST_F(RoundFrameTest, EveryPlayStartsAFreshRoundAndDifficultyCarriesOver) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(state().Shots, 0);
        EXPECT_EQ(state().Score, 0);
        EXPECT_EQ(state().TimeLeft, 90);
        EXPECT_EQ(state().Health, 9);
        // Difficulty is the one value here that survives a round: each pass adds 0.25 before
        // leaving, so pass 2 starts at 0.5 while shots, score, time and health are back at 0, 0,
        // 90 and 9.
        EXPECT_FLOAT_EQ(state().Difficulty, 0.25F * static_cast<float>(round));
        // Play a little, change what a round changes, and leave.
        clickAt(100, 7000);
        advance(3000);
        state().Score = 12;
        state().Health = 4;
        state().Difficulty += 0.25F;
        backToTitle();
        // Leaving keeps the shot count; the check at the top of the next pass shows the next load
        // resets it to 0.
        EXPECT_EQ(state().Shots, 1);  // kept until the next load
        play();
    }
}

TEST_F(RoundFrameTest, InvincibleRoundKeepsItsHealth) {
    backToTitle();
    state().Health = 10000;
    // With Invincible set to -1 before play, the load keeps the preset health instead of resetting
    // it to 9; once leaving clears the flag, the next load resets health again.
    state().Invincible = -1;
    play();
    EXPECT_EQ(state().Health, 10000);
    backToTitle();
    EXPECT_EQ(state().Invincible, 0);
    play();
    EXPECT_EQ(state().Health, 9);
}

TEST_F(RoundFrameTest, BackToTitleClearsThePasswordFlags) {
    state().Invincible = -1;
    state().ShowShots = -1;
    backToTitle();
    EXPECT_EQ(state().Invincible, 0);
    EXPECT_EQ(state().ShowShots, 0);
    EXPECT_TRUE(screen(ScreenId::Title).visible());
}

// A reader hears the health once, with its value: "Health:" beside the pips is the meter's
// name, not a text of its own.
TEST_F(RoundFrameTest, HealthIsReadOnceWithItsValue) {
    std::vector<std::string> said;
    for (const AccessibleItem& item : accessibleItems(*screen(ScreenId::Round).form())) {
        // Every accessible item whose name begins with Health is collected, so a separate item for
        // the "Health:" label would show up as a second entry.
        if (item.name.starts_with("Health")) {
            said.push_back(item.name);
        }
    }
    EXPECT_EQ(said, std::vector<std::string>{"Health: 10 of 10"});
}

TEST_F(RoundFrameTest, EveryLoadStartsFromTheDesign) {
    const ScreenId g = ScreenId::Round;
    EXPECT_EQ(label(g, "Label1").caption(), "Health:");
    EXPECT_EQ(label(g, "lblTime").caption(), "Time: 90");
    EXPECT_EQ(label(g, "lblScore").caption(), "Score: 0");
    EXPECT_EQ(label(g, "lblBullets").caption(), "Bullet: 0");
    EXPECT_FALSE(label(g, "lblBullets").visible());
    for (int i = 0; i < kPipCount; ++i) {
        const Control& pip = control(g, "shpHealth(" + std::to_string(i) + ")");
        EXPECT_TRUE(pip.visible());
        // Pips are 360 twips apart along one row: pip 0 is at x 5280 and pip 7 at 5280 + 7 * 360 =
        // 7800.
        EXPECT_EQ(pip.rect(), (TwipRect{5280 + 360 * i, 240, 255, 255}));
    }
    const std::vector<std::pair<const char*, TwipRect>> boxes = {
        {"imgFEnemy", {2640, 4875, 855, 1980}},   {"imgTLEnemy", {7000, 4890, 885, 1965}},
        {"imgTREnemy", {8640, 1650, 690, 1320}},  {"imgBLEnemy", {5040, 4305, 690, 1320}},
        {"imgBREnemy", {11040, 4845, 855, 1980}},
    };
    for (const auto& [name, rect] : boxes) {
        EXPECT_FALSE(control(g, name).visible()) << name;
        EXPECT_EQ(control(g, name).rect(), rect) << name;
    }

    struct TimerDesign {
        const char* name;
        int interval;
        bool enabled;
    };
    const std::vector<TimerDesign> timers = {
        {"tmrFormSize", 1, true},         {"tmrTimeR", 1000, true},
        {"tmrFEnemyShow", 1263, true},    {"tmrTLEnemyShow", 1038, true},
        {"tmrTREnemyShow", 266, true},    {"tmrBLEnemyShow", 1023, true},
        {"tmrBREnemyShow", 2032, true},   {"tmrFEnemyShoot", 1000, false},
        {"tmrTLEnemyShoot", 1000, false}, {"tmrTREnemyShoot", 1000, false},
        {"tmrBLEnemyShoot", 1000, false}, {"tmrBREnemyShoot", 1000, false},
        {"tmrFEnemyShoot2", 100, false},  {"tmrTLEnemyShoot2", 100, false},
        {"tmrTREnemyShoot2", 100, false}, {"tmrBLEnemyShoot2", 100, false},
        {"tmrBREnemyShoot2", 100, false}, {"tmrGunshot", 1, false},
    };
    // Comparing the count first makes an extra or missing timer fail, not only a wrong interval or
    // state.
    ASSERT_EQ(gameScreen().form()->timers().size(), timers.size());
    for (const TimerDesign& t : timers) {
        EXPECT_EQ(timer(g, t.name).interval(), t.interval) << t.name;
        EXPECT_EQ(timer(g, t.name).enabled(), t.enabled) << t.name;
    }
}

TEST_F(RoundFrameTest, RoundClockCountsDownInItsCaption) {
    advance(999);
    EXPECT_EQ(label(ScreenId::Round, "lblTime").caption(), "Time: 90");
    // The one-second timer falls due at exactly 1000 ms, so 999 ms leaves the caption at 90 and
    // one more millisecond takes it to 89.
    advance(1);
    EXPECT_EQ(label(ScreenId::Round, "lblTime").caption(), "Time: 89");
    // At ninety seconds the clock shows 0, under the end message that it brings.
    std::string captionUnderMessage;
    // The caption is captured at the moment the end message opens, which is what this test checks.
    fake.boxes.onOpen = [&] { captionUnderMessage = label(ScreenId::Round, "lblTime").caption(); };
    // 1000 + 88999 = 89999 ms, one short of the ninetieth tick, so the clock still reads 1.
    advance(88'999);
    EXPECT_EQ(label(ScreenId::Round, "lblTime").caption(), "Time: 1");
    advance(1);
    EXPECT_EQ(captionUnderMessage, "Time: 0");
}

TEST_F(RoundFrameTest, RoundClockShowsNegativeTimeWithAMinusSign) {
    // The tick subtracts one second with no floor at zero: -5 becomes -6, and the caption prints
    // the sign.
    state().TimeLeft = -5;
    advance(1000);
    EXPECT_EQ(label(ScreenId::Round, "lblTime").caption(), "Time: -6");
}

// Where a click lands decides what it is.
TEST_F(RoundFrameTest, ClickPrecedence) {
    struct Case {
        const char* what;
        TwipPoint at;
        int shots;  // shots counted by the click
    };
    // Label1 spans x 5280 to 5280 + 1574 and y up to 734, so its last twip counts as the label
    // while x 6855 is open street. A click on a visible label or pip fires no shot. The places of
    // hidden controls (lblBullets, the enemy images) fire a shot like open street.
    const Case cases[] = {
        {"pip 1, inside the Health caption's box", {5280 + 360 + 100, 240 + 100}, 0},
        {"pip 7, below the Health caption's box", {5280 + 7 * 360 + 100, 240 + 100}, 1},
        {"Health caption", {5300, 50}, 0},
        {"lblTime", {12000 + 700, 200}, 0},
        {"lblScore", {200, 100}, 0},
        {"hidden lblBullets", {200, 500}, 1},
        {"place of hidden imgFEnemy", {2640 + 400, 4875 + 1000}, 1},
        {"place of hidden imgTREnemy", {8640 + 300, 1650 + 600}, 1},
        {"open street", {4000, 7000}, 1},
        {"just right of Label1", {5280 + 1575, 100}, 1},
        {"last twip of Label1", {5280 + 1574, 734}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = state().Shots;
        clickAt(c.at.x, c.at.y);
        EXPECT_EQ(state().Shots - before, c.shots);
        // The gunshot cue timer is enabled by exactly the clicks that count a shot.
        EXPECT_EQ(timer(ScreenId::Round, "tmrGunshot").enabled(), c.shots == 1);
        // The cue's interval is 1 ms, so 5 ms lets it tick and switch itself off, and each case
        // starts from a disabled cue.
        advance(5);  // let the gunshot cue tick
    }
}

TEST_F(RoundFrameTest, ShotsBeforeTheGunshotTickGiveOneGunshot) {
    clickAt(4000, 7000);
    clickAt(4000, 7000);
    advance(1);
    clickAt(4000, 7000);
    advance(1);
    EXPECT_EQ(state().Shots, 3);
    // Two shots before the first tick share one cue. Three shots therefore play only two FileName,
    // Open and Sound sequences, one for each tick of the cue timer.
    EXPECT_EQ(fake.entries("mmcGunshot"),
              (std::vector<std::string>{"mmcGunshot FileName /opt/vq\\sounds\\gunshot2.wav",
                                        "mmcGunshot Open", "mmcGunshot Sound",
                                        "mmcGunshot FileName /opt/vq\\sounds\\gunshot2.wav",
                                        "mmcGunshot Open", "mmcGunshot Sound"}));
    EXPECT_FALSE(timer(ScreenId::Round, "tmrGunshot").enabled());
}

TEST_F(RoundFrameTest, UnloadStopsEveryTimerOfTheScreen) {
    backToTitle();
    // A copy of the shared state taken after leaving: 120 seconds with TimeLeft unchanged shows
    // the round clock no longer runs.
    const Module1 before = state();
    advance(120'000);
    EXPECT_EQ(state().TimeLeft, before.TimeLeft);
    EXPECT_EQ(game.scheduler().timerCount(), 1U);  // only the title's ticker is left
}

}  // namespace
}  // namespace vq
