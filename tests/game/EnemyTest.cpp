#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "round/EnemyRules.h"
#include "round/RoundLayout.h"

namespace vq {
namespace {

using fakes::GameFixture;

// k of every position after a number of hits in the run, F, TL, TR, BL, BR.
TEST(EnemyRulesTest, DifficultyMovesKAtTheHitsOfTheTable) {
    struct Row {
        int hits;
        std::array<int, 5> k;
    };
    const Row table[] = {
        {0, {4, 6, 13, 5, 7}},      {1, {3, 5, 12, 4, 6}},         {100, {3, 5, 12, 4, 6}},
        {101, {2, 4, 11, 3, 5}},    {200, {2, 4, 11, 3, 5}},       {201, {1, 3, 10, 2, 4}},
        {300, {1, 3, 10, 2, 4}},    {301, {0, 2, 9, 1, 3}},        {400, {0, 2, 9, 1, 3}},
        {401, {-1, 1, 8, 0, 2}},    {499, {-1, 1, 8, 0, 2}},       {500, {-2, 0, 7, -1, 1}},
        {599, {-2, 0, 7, -1, 1}},   {600, {-3, -1, 6, -2, 0}},     {699, {-3, -1, 6, -2, 0}},
        {700, {-4, -2, 5, -3, -1}}, {1300, {-10, -8, -1, -9, -7}}, {1301, {-10, -8, -1, -9, -7}},
    };
    float difficulty = 0.0F;
    int hits = 0;
    for (const Row& row : table) {
        while (hits < row.hits) {
            difficulty = raisedDifficulty(difficulty);
            ++hits;
        }
        for (std::size_t p = 0; p < kPositions.size(); ++p) {
            EXPECT_EQ(appearanceK(kPositions[p].k, difficulty), static_cast<float>(row.k[p]))
                << "hits " << row.hits << ", position " << kPositions[p].code;
        }
    }
}

// Each position's own numbers, F, TL, TR, BL and BR in that order: the chance that a free
// position fills at one appearance tick, at the start of a run and after its first hit, and
// the spread R of its shoot delays (750 to 750 + R - 1 ms).
struct PositionFacts {
    const char* code;
    double chanceAtStart;
    double chanceAfterAHit;
    int spread;
};
constexpr std::array<PositionFacts, 5> kFacts = {{
    {"F", 1.0 / 4, 1.0 / 3, 1550},
    {"TL", 1.0 / 6, 1.0 / 5, 1250},
    {"TR", 1.0 / 13, 1.0 / 12, 1850},
    {"BL", 1.0 / 5, 1.0 / 4, 1250},
    {"BR", 1.0 / 7, 1.0 / 6, 1250},
}};

TEST(EnemyRulesTest, AppearanceChanceAtTheStartOfARunAndAfterItsFirstHit) {
    constexpr int kDraws = 200'000;
    ASSERT_EQ(kPositions.size(), kFacts.size());
    for (std::size_t i = 0; i < kFacts.size(); ++i) {
        const EnemyPosition& p = kPositions[i];
        ASSERT_STREQ(p.code, kFacts[i].code);
        for (const float difficulty : {0.0F, raisedDifficulty(0.0F)}) {
            SCOPED_TRACE(std::string(p.code) + " at difficulty " + std::to_string(difficulty));
            fakes::SeededRandom random(20261213);
            int fills = 0;
            for (int n = 0; n < kDraws; ++n) {
                fills += drawAppearance(random, p.k, p.r, difficulty).a == 0 ? 1 : 0;
            }
            const double expected =
                difficulty == 0.0F ? kFacts[i].chanceAtStart : kFacts[i].chanceAfterAHit;
            const double seen = static_cast<double>(fills) / kDraws;
            // Far tighter than the step from 1/k to 1/(k+1), even for TR's 1/13 and 1/14.
            EXPECT_NEAR(seen, expected, 0.0025);
        }
    }
}

TEST(EnemyRulesTest, ShootDelayStaysInItsRangeAndReachesBothEnds) {
    for (std::size_t i = 0; i < kFacts.size(); ++i) {
        const EnemyPosition& p = kPositions[i];
        const int longest = 750 + kFacts[i].spread - 1;
        SCOPED_TRACE(p.code);
        fakes::ScriptedRandom random;
        random.values = {0.5F, 0.0F, 0.5F, 1.0F - 1.0F / 16777216.0F};
        EXPECT_EQ(drawAppearance(random, p.k, p.r, 0.0F).delay, 750);
        EXPECT_EQ(drawAppearance(random, p.k, p.r, 0.0F).delay, longest);
        fakes::SeededRandom seeded(7);
        for (int n = 0; n < 20'000; ++n) {
            const int d = drawAppearance(seeded, p.k, p.r, 0.0F).delay;
            ASSERT_GE(d, 750);
            ASSERT_LE(d, longest);
        }
    }
}

class EnemyTest : public GameFixture {
protected:
    void SetUp() override {
        start();
        play();
        fake.random.last = 0.99F;  // no position fills unless a test says so
    }
    const ImageBox& box(const char* name) {
        return dynamic_cast<const ImageBox&>(control(ScreenId::Round, name));
    }
    void clickBox(const char* name) {
        const TwipRect r = box(name).rect();
        screen(ScreenId::Round).clickClient({r.left + r.width / 2, r.top + r.height / 2});
    }
    // Makes F appear at its first appearance tick (1263 ms) with the given delay.
    void frontAppearsWithDelay(int delay) {
        advance(1262);
        fake.random.values = {0.0F, static_cast<float>(delay - 750) / 1550.0F};
        advance(1);
        fake.random.last = 0.99F;
        ASSERT_TRUE(box("imgFEnemy").visible());
        ASSERT_EQ(timer(ScreenId::Round, "tmrFEnemyShoot").interval(), delay);
    }
};

// A screen reader's "shoot" is a click at the gangster's middle while he is on view and offers
// it; on a gangster gone, a control that offers nothing, or another command, it is nothing at
// all, not even a missed shot.
TEST_F(EnemyTest, AReadersShootLandsOnlyOnAGangsterOnView) {
    Screen& street = screen(ScreenId::Round);
    EXPECT_FALSE(street.performAction("imgFEnemy", "shoot"));  // not there yet
    frontAppearsWithDelay(2000);
    EXPECT_FALSE(street.performAction("imgFEnemy", "wave"));
    EXPECT_FALSE(street.performAction("lblScore", ""));
    EXPECT_FALSE(street.performAction("imgTLEnemy", "shoot"));
    EXPECT_EQ(state().Shots, 0);
    EXPECT_TRUE(street.performAction("imgFEnemy", "shoot"));
    EXPECT_EQ(state().Score, 1);
    EXPECT_FALSE(box("imgFEnemy").visible());
    EXPECT_FALSE(street.performAction("imgFEnemy", "shoot"));  // gone
    EXPECT_EQ(state().Shots, 1);
}

TEST_F(EnemyTest, AnEnemyFiresOnItsDelayWithAShortFlash) {
    frontAppearsWithDelay(1525);
    const std::string shooting = "/opt/vq\\Pictures\\Front_Gangster_Shooting.bmp";
    const std::string idle = "/opt/vq\\Pictures\\Front_Gangster.bmp";
    // Shots at t + d, t + 2d + 100, t + 3d + 200.
    const std::vector<Millis> shots = {1263 + 1525, 1263 + 2 * 1525 + 100, 1263 + 3 * 1525 + 200};
    int health = 9;
    for (Millis at : shots) {
        advance(at - 1 - game.scheduler().now());
        EXPECT_EQ(state().Health, health);
        advance(1);
        EXPECT_EQ(state().Health, --health) << "shot at " << at;
        EXPECT_EQ(fake.pictures.reads.back(), shooting);
        EXPECT_TRUE(timer(ScreenId::Round, "tmrFEnemyShoot2").enabled());
        EXPECT_FALSE(timer(ScreenId::Round, "tmrFEnemyShoot").enabled());
        advance(100);
        EXPECT_EQ(fake.pictures.reads.back(), idle);
        EXPECT_TRUE(box("imgFEnemy").visible());  // its Show ticks never disturb it
    }
    EXPECT_GE(fake.random.reseeds, 10);  // every appearance tick reseeds, free or not
    EXPECT_EQ(fake.entries("mmcGunshot Sound").size(), 3U);
}

TEST_F(EnemyTest, AHitDuringTheFlashStopsItsTimersAndPutsTheIdlePictureBack) {
    frontAppearsWithDelay(750);
    advance(750 + 50);  // inside the flash
    ASSERT_EQ(state().Health, 8);
    clickBox("imgFEnemy");
    EXPECT_FALSE(box("imgFEnemy").visible());
    EXPECT_EQ(fake.pictures.reads.back(), "/opt/vq\\Pictures\\Front_Gangster.bmp");
    EXPECT_EQ(state().Score, 1);
    EXPECT_EQ(state().Shots, 1);
    EXPECT_FLOAT_EQ(state().Difficulty, 0.01F);
    advance(10'000);
    EXPECT_EQ(state().Health, 8);  // it never fires again
}

TEST_F(EnemyTest, ABoxTakesTheSizeOfItsPictureWithItsCornerFixed) {
    fake.pictures.sizes["/opt/vq\\Pictures\\Front_Gangster_Shooting.bmp"] = {80, 150};
    frontAppearsWithDelay(750);
    advance(750);
    EXPECT_EQ(box("imgFEnemy").rect(), (TwipRect{2640, 4875, 80 * 15, 150 * 15}));
    // A click inside the larger picture but outside the design box is a hit.
    screen(ScreenId::Round).clickClient({2640 + 70 * 15, 4875 + 140 * 15});
    EXPECT_EQ(state().Score, 1);
}

}  // namespace
}  // namespace vq
