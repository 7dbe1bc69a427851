#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "round/GameLayout.h"

namespace vq {
namespace {

using fakes::GameFixture;

class RefreshTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        play();
        fake.random.last = 0.99F;  // no enemies unless a test brings them
        advance(1);                // the first refresh of the round
    }
    // Lets the refresh see the state: any change wakes it; the clock ticks every second.
    void refresh() { advance(1000); }
    std::vector<bool> pips() {
        std::vector<bool> out;
        for (int i = 0; i < kPipCount; ++i) {
            out.push_back(
                control(ScreenId::GameMain, "shpHealth(" + std::to_string(i) + ")").visible());
        }
        return out;
    }
    static std::vector<bool> firstPips(int n) {
        std::vector<bool> out(kPipCount, false);
        for (int i = 0; i < n; ++i) {
            out[static_cast<std::size_t>(i)] = true;
        }
        return out;
    }
    std::vector<std::string> endMessages() { return fake.entries("message|"); }
};

TEST_F(RefreshTest, PipsShowHealth) {
    const std::pair<int, int> cases[] = {{9, 10}, {5, 6}, {0, 1}};
    for (const auto& [health, shown] : cases) {
        state().Health = static_cast<std::int16_t>(health);
        refresh();
        EXPECT_EQ(pips(), firstPips(shown)) << "Health " << health;
    }
}

TEST_F(RefreshTest, InvincibilityLeavesEveryPipShown) {
    state().Invincible = -1;
    state().Health = 3;
    refresh();
    EXPECT_EQ(pips(), firstPips(10));
    EXPECT_TRUE(endMessages().empty());
}

TEST_F(RefreshTest, ShotCounterShowsOnlyWithItsPassword) {
    screen(ScreenId::GameMain).clickClient({4000, 7000});
    refresh();
    EXPECT_FALSE(label(ScreenId::GameMain, "lblBullets").visible());
    EXPECT_EQ(label(ScreenId::GameMain, "lblBullets").caption(),
              "Bullet: 1");  // kept up all the same
    state().ShowShots = -1;
    screen(ScreenId::GameMain).clickClient({4000, 7000});
    refresh();
    EXPECT_TRUE(label(ScreenId::GameMain, "lblBullets").visible());
    EXPECT_EQ(label(ScreenId::GameMain, "lblBullets").caption(), "Bullet: 2");
    // Shown, it takes clicks: no shot.
    screen(ScreenId::GameMain).clickClient({200, 500});
    EXPECT_EQ(state().Shots, 2);
}

TEST_F(RefreshTest, TheTenthHitLosesTheRound) {
    state().Score = 7;
    std::vector<bool> pipsUnderMessage;
    fake.boxes.onOpen = [&] { pipsUnderMessage = pips(); };
    state().Health = -1;
    refresh();
    EXPECT_EQ(
        endMessages(),
        std::vector<std::string>{
            "message|You Lost!|You lost with a score of 7.\r\nVescarro's gang wiped the floor "
            "with you.\r\nAnd since you lost, you now have to learn the true history of "
            "Vescarro and the Prohibition Era."});
    EXPECT_EQ(pipsUnderMessage, firstPips(0));
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Info});
}

TEST_F(RefreshTest, TwoShotsBetweenRefreshesStillLose) {
    state().Health = -2;
    refresh();
    ASSERT_EQ(endMessages().size(), 1U);
    EXPECT_EQ(endMessages()[0].rfind("message|You Lost!|", 0), 0U);
}

TEST_F(RefreshTest, ALossAtTheLastSecondEndsTheRoundOnce) {
    state().TimeLeft = 1;
    state().Health = -1;
    refresh();  // the clock reaches 0 in the same refresh that sees the loss
    EXPECT_EQ(endMessages().size(), 1U);
    EXPECT_EQ(endMessages()[0].rfind("message|You Lost!|", 0), 0U);
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Info});
}

TEST_F(RefreshTest, NothingTicksWhileAnEndMessageIsOpen) {
    state().Health = -1;
    Module1 underMessage{};
    fake.boxes.onOpen = [&] {
        advance(5000);  // the player takes their time
        underMessage = state();
    };
    refresh();
    EXPECT_EQ(underMessage.TimeLeft, 89);
    EXPECT_EQ(endMessages().size(), 1U);
}

TEST_F(RefreshTest, TheClockRunningOutWinsWithTheScore) {
    state().Score = 12;
    advance(89'998);
    EXPECT_TRUE(endMessages().empty());
    state().Score = 13;
    advance(1);
    EXPECT_EQ(endMessages(),
              std::vector<std::string>{
                  "message|You Win!|You won with a score of 13.\r\nBack-up has arived and "
                  "Vescarro is in jail.\r\nAs a reward, you can now learn about the true history "
                  "of Vescarro and the Prohibition Era."});
    EXPECT_EQ(loadedScreens(), std::vector<ScreenId>{ScreenId::Info});
    EXPECT_TRUE(screen(ScreenId::Info).visible());
}

// A whole round in virtual time, clicking every enemy as soon as it shows.
TEST(FullRoundTest, ClickingEveryEnemyWinsWithEveryHitCounted) {
    fakes::FakePlatform fake;
    fakes::SeededRandom random(1920);
    Platform platform{fake.boxes, fake.exit, random, fake.pictures, fake.sound, "/opt/vq"};
    Game game(platform);
    game.shell().start();
    game.screen(ScreenId::Title).clickButton("cmdPlay");
    int hits = 0;
    while (game.screen(ScreenId::GameMain).loaded()) {
        game.scheduler().advanceBy(5);
        const Form* form = game.screen(ScreenId::GameMain).form();
        if (form == nullptr) {
            break;
        }
        for (const EnemyPosition& p : kPositions) {
            const Control* box = form->find(p.box);
            if (box->visible()) {
                const TwipRect r = box->rect();
                game.screen(ScreenId::GameMain).clickClient({r.left + 100, r.top + 100});
                ++hits;
                break;  // the form may be gone after a click: look again next time
            }
        }
    }
    EXPECT_GT(hits, 50);
    EXPECT_EQ(game.state().Score, hits);
    EXPECT_EQ(game.state().Shots, hits);
    ASSERT_EQ(fake.entries("message|").size(), 1U);
    EXPECT_EQ(fake.entries("message|")[0].rfind(
                  "message|You Win!|You won with a score of " + std::to_string(hits) + ".", 0),
              0U);
    EXPECT_TRUE(game.screen(ScreenId::Info).visible());
}

TEST(CounterTest, CountersStopAtTheirLimitsInsteadOfWrapping) {
    std::int16_t c = 32766;
    addSaturating(c, 1);
    addSaturating(c, 1);
    EXPECT_EQ(c, 32767);
    c = -32767;
    addSaturating(c, -5);
    EXPECT_EQ(c, -32768);
}

}  // namespace
}  // namespace vq
