#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeWallClock.h"
#include "time/GameClock.h"
#include "time/Timer.h"

namespace vq {
namespace {

class GameClockTest : public ::testing::Test {
protected:
    fakes::FakeWallClock wall;
    Scheduler s;
    GameClock clock{s, wall};
    std::vector<std::string> ticks;

    std::unique_ptr<Timer> timer(const std::string& name, int interval, bool enabled) {
        return std::make_unique<Timer>(s, name, interval, enabled, [this, name] {
            ticks.push_back(name + "@" + std::to_string(s.now()));
        });
    }
};

// An input arriving late runs the ticks due before it, in order; a timer it enables counts
// from the input, not from the last tick.
TEST_F(GameClockTest, InputHappensNow) {
    auto a = timer("a", 1000, true);
    auto b = timer("b", 700, false);
    wall.advance(2500);
    clock.catchUp();  // what a host does before the handler
    b->setEnabled(true);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000", "a@2000"}));
    EXPECT_EQ(clock.untilNextTick(), 500);  // a at 3000
    wall.advance(700);
    clock.catchUp();
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000", "a@2000", "a@3000", "b@3200"}));
}

// A box held open across part of an interval: the time counted before it is kept, the time it
// was open is not game time, and nothing is played twice.
TEST_F(GameClockTest, APauseKeepsTheTimeCountedBeforeIt) {
    auto ticker = timer("ticker", 7000, true);
    wall.advance(3000);
    clock.catchUp();
    s.pause();
    wall.advance(60000);
    clock.catchUp();
    EXPECT_EQ(clock.now(), 3000);
    EXPECT_FALSE(clock.untilNextTick().has_value());
    s.resume();
    EXPECT_EQ(clock.untilNextTick(), 4000);
    wall.advance(3999);
    clock.catchUp();
    EXPECT_TRUE(ticks.empty());
    wall.advance(1);
    clock.catchUp();
    EXPECT_EQ(ticks, (std::vector<std::string>{"ticker@7000"}));
}

// Going away runs what fell due while the player was here, then stops time until the player
// comes back; each re-arms the host's wake-up.
TEST_F(GameClockTest, AwayStopsTimeAfterWhatWasDue) {
    auto a = timer("a", 1000, true);
    int rearms = 0;
    clock.setRearm([&] { ++rearms; });
    wall.advance(1500);
    clock.setAway(true);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000"}));
    EXPECT_EQ(rearms, 1);
    wall.advance(30000);
    clock.catchUp();
    EXPECT_EQ(ticks.size(), 1U);
    const int rearmsWhileAway = rearms;
    clock.setAway(false);
    EXPECT_GT(rearms, rearmsWhileAway);
    EXPECT_EQ(clock.untilNextTick(), 500);
    wall.advance(500);
    clock.catchUp();
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000", "a@2000"}));
}

// Every host runs an input alike: what fell due before it, the handler, then what the handler
// asked to happen at once (an on-demand refresh), all before the host draws.
TEST_F(GameClockTest, AnInputRunsWhatItAskedForAtOnceBeforeTheHostDraws) {
    auto a = timer("a", 1000, true);
    Timer refresh(
        s, "refresh", 1, true, [this] { ticks.push_back("refresh@" + std::to_string(s.now())); },
        Timer::Kind::OnDemand);
    clock.catchUp();  // its first refresh, as the screen loads
    ticks.clear();
    wall.advance(1500);
    clock.runInput([&] {
        ticks.push_back("input@" + std::to_string(s.now()));
        refresh.wake();
    });
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000", "input@1500", "refresh@1500"}));
    EXPECT_EQ(clock.untilNextWake(), 500);
}

// A host's one timer is armed for the next tick, however near, and for a day at the most.
TEST_F(GameClockTest, TheWakeUpIsTheNextTickHeldToADay) {
    struct Case {
        int interval;
        Millis wake;
    };
    for (const Case c :
         {Case{1, 1}, Case{90000, 90000}, Case{2'000'000'000, GameClock::kLongestWait}}) {
        SCOPED_TRACE(c.interval);
        auto t = timer("t", c.interval, true);
        EXPECT_EQ(clock.untilNextWake(), c.wake);
    }
    EXPECT_FALSE(clock.untilNextWake().has_value());  // no timer runs
}

}  // namespace
}  // namespace vq
