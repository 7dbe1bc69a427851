/*
 * Checks the game-time scheduler on its own. Timers built on one Scheduler record their name and
 * the scheduler's time on each tick, and advanceTo drives them. The tests fix when a periodic
 * timer falls due after enabling, re-enabling or a new interval, and the order of ticks due at the
 * same time. They also cover nested pause and resume, halting, on-demand timers woken by wake(),
 * the observer's notifications, and timers destroyed from inside a tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "time/Scheduler.h"
#include "time/Timer.h"

namespace vq {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler s;
    std::vector<std::string> ticks;

    // Each handler records "name@now", so the tick list shows both the order of ticks and the time
    // each handler saw.
    std::unique_ptr<Timer> timer(const std::string& name, int interval, bool enabled,
                                 Timer::Kind kind = Timer::Kind::Periodic) {
        // The Timer registers with s when built and leaves it when destroyed, which is why
        // resetting the pointers brings timerCount to 0.
        return std::make_unique<Timer>(
            s, name, interval, enabled,
            [this, name] { ticks.push_back(name + "@" + std::to_string(s.now())); }, kind);
    }
};

TEST_F(SchedulerTest, EnabledTimerTicksEveryIntervalAndTimeEndsAtTarget) {
    auto t = timer("a", 1000, true);
    s.advanceTo(3500);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000", "a@2000", "a@3000"}));
    // Time ends at the target even between ticks: 3500, not the last tick at 3000.
    EXPECT_EQ(s.now(), 3500);
}

TEST_F(SchedulerTest, EnablingRestartsTheCountdownOnlyWhenDisabled) {
    auto t = timer("a", 1000, true);
    s.advanceTo(600);
    t->setEnabled(true);  // already enabled: no restart
    s.advanceTo(1000);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1000"}));
    t->setEnabled(false);
    s.advanceTo(1300);
    // Re-enabling at 1300 arms a full interval, so the timer is due at 2300: nothing at 2299, a
    // tick at 2300.
    t->setEnabled(true);  // a fresh countdown from 1300
    s.advanceTo(2299);
    EXPECT_EQ(ticks.size(), 1U);
    s.advanceTo(2300);
    EXPECT_EQ(ticks.back(), "a@2300");
}

TEST_F(SchedulerTest, NewIntervalRestartsAnEnabledTimer) {
    auto t = timer("a", 1000, true);
    s.advanceTo(900);
    // The new interval counts from the call: 900 + 300 = 1200, then 1500; the old due time of 1000
    // is dropped.
    t->setInterval(300);
    s.advanceTo(1500);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@1200", "a@1500"}));
}

TEST_F(SchedulerTest, TicksDueTogetherRunInTheOrderTheirTimersWereArmed) {
    auto a = timer("a", 500, false);
    auto b = timer("b", 500, false);
    // Ties are broken by the order in which the timers were enabled, not the order in which they
    // were built.
    b->setEnabled(true);
    a->setEnabled(true);
    s.advanceTo(500);
    EXPECT_EQ(ticks, (std::vector<std::string>{"b@500", "a@500"}));
}

TEST_F(SchedulerTest, HandlersSeeTheTimeOfTheirOwnTick) {
    auto fast = timer("fast", 300, true);
    auto slow = timer("slow", 700, true);
    s.advanceTo(1000);
    // Ticks from different timers interleave by due time, and now() inside each handler is that
    // tick's due time, not the target of 1000.
    EXPECT_EQ(ticks, (std::vector<std::string>{"fast@300", "fast@600", "slow@700", "fast@900"}));
}

TEST_F(SchedulerTest, TimerDestroyedInsideItsOwnTickNeverTicksAgain) {
    std::unique_ptr<Timer> self;
    std::unique_ptr<Timer> other = timer("other", 100, true);
    int selfTicks = 0;
    self = std::make_unique<Timer>(s, "self", 100, true, [&] {
        ++selfTicks;
        // Both timers die inside this tick; the advance must go on to 1000 without reaching either
        // of them again.
        self.reset();   // the screen unloads from inside this tick
        other.reset();  // and takes its other timers with it
    });
    s.advanceTo(1000);
    EXPECT_EQ(selfTicks, 1);
    EXPECT_EQ(s.timerCount(), 0U);
}

TEST_F(SchedulerTest, NothingTicksWhilePausedAndGameTimeStandsStill) {
    auto t = timer("a", 100, true);
    // Pauses nest, so two pauses need two resumes; while paused, advanceTo moves neither the
    // timers nor now().
    s.pause();
    s.pause();
    s.advanceTo(5000);
    s.resume();
    s.advanceTo(5000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_EQ(s.now(), 0);
    s.resume();
    // After the last resume, time runs on from 0 where it stood, so the ticks fall at 100 and 200.
    s.advanceTo(250);
    EXPECT_EQ(ticks, (std::vector<std::string>{"a@100", "a@200"}));
}

TEST_F(SchedulerTest, HaltStopsEveryTimerForGood) {
    auto t = timer("a", 100, true);
    s.halt();
    // After halt, switching enabled off and on does not rearm the timer, and no due time remains.
    t->setEnabled(false);
    t->setEnabled(true);
    s.advanceTo(1000);
    EXPECT_TRUE(ticks.empty());
    EXPECT_FALSE(s.nextDue().has_value());
}

TEST_F(SchedulerTest, OnDemandTimerTicksOnceAfterEachWake) {
    // An on-demand timer created enabled ticks once at time 0, then has no due time until wake()
    // is called.
    auto r = timer("refresh", 1, true, Timer::Kind::OnDemand);
    s.advanceTo(10);
    EXPECT_EQ(ticks, (std::vector<std::string>{"refresh@0"}));
    EXPECT_FALSE(s.nextDue().has_value());
    s.advanceTo(50);
    r->wake();
    // Repeated wakes before the tick merge into one tick at the wake time; a disabled timer
    // ignores wake.
    r->wake();
    EXPECT_EQ(s.nextDue(), 50);
    s.advanceTo(100);
    EXPECT_EQ(ticks, (std::vector<std::string>{"refresh@0", "refresh@50"}));
    r->setEnabled(false);
    r->wake();
    s.advanceTo(200);
    EXPECT_EQ(ticks.size(), 2U);
}

TEST_F(SchedulerTest, ObserverHearsOfNewDueTimesOutsideTicksAndOfTheEndOfAPause) {
    struct Heard : SchedulerObserver {
        int dueTimes = 0;
        int resumes = 0;
        void dueTimesChanged() override { ++dueTimes; }
        void resumed() override { ++resumes; }
    } heard;
    s.setObserver(&heard);
    auto t = timer("a", 100, false);
    t->setEnabled(true);
    // Enabling a timer outside any tick counts as one due-time change.
    EXPECT_EQ(heard.dueTimes, 1);
    s.pause();
    s.pause();
    s.resume();
    // resumed() fires only when the outermost pause ends.
    EXPECT_EQ(heard.resumes, 0);  // still paused
    s.resume();
    EXPECT_EQ(heard.resumes, 1);
    // The pause did not move time, so the timer armed at 0 is still due at 100.
    EXPECT_EQ(s.nextDue(), 100);
    // Detaching before the local observer goes out of scope keeps the scheduler from pointing at
    // it after the test.
    s.setObserver(nullptr);
}

// A box that opens inside a tick stops game time at that tick: what falls due after it waits
// for the next advance, after the box.
TEST_F(SchedulerTest, ABoxInsideATickStopsTheAdvanceAtThatTick) {
    auto late = timer("late", 150, true);
    std::unique_ptr<Timer> boxed;
    boxed = std::make_unique<Timer>(s, "box", 100, true, [&] {
        ticks.push_back("box@" + std::to_string(s.now()));
        // The pause and resume inside the tick stand for a box. The advance stops at 100 even
        // though late was due at 150 and the target was 400.
        s.pause();
        s.resume();
        boxed->setEnabled(false);
    });
    s.advanceTo(400);
    EXPECT_EQ(ticks, (std::vector<std::string>{"box@100"}));
    EXPECT_EQ(s.now(), 100);
    // A second advance to the same target delivers what waited, late at 150 and 300; box switched
    // itself off in its tick and does not tick again.
    s.advanceTo(400);
    EXPECT_EQ(ticks, (std::vector<std::string>{"box@100", "late@150", "late@300"}));
}

}  // namespace
}  // namespace vq
