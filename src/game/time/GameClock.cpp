#include "time/GameClock.h"

#include <algorithm>

namespace vq {

GameClock::GameClock(Scheduler& scheduler, const WallClock& wall)
    : scheduler_(scheduler), wall_(wall), offset_(wall.now() - scheduler.now()) {
    scheduler_.setObserver(this);
}

GameClock::~GameClock() {
    scheduler_.setObserver(nullptr);
}

Millis GameClock::now() const {
    if (scheduler_.paused() || scheduler_.halted()) {
        return scheduler_.now();
    }
    return std::max(scheduler_.now(), wall_.now() - offset_);
}

void GameClock::catchUp() {
    scheduler_.advanceTo(now());
}

void GameClock::runInput(const std::function<void()>& handler) {
    catchUp();
    handler();
    catchUp();
}

std::optional<Millis> GameClock::untilNextTick() const {
    const std::optional<Millis> due = scheduler_.nextDue();
    if (!due) {
        return std::nullopt;
    }
    return std::max<Millis>(0, *due - now());
}

std::optional<Millis> GameClock::untilNextWake() const {
    const std::optional<Millis> delay = untilNextTick();
    if (!delay) {
        return std::nullopt;
    }
    return std::min(*delay, kLongestWait);
}

void GameClock::setAway(bool away) {
    if (away == away_ || scheduler_.halted()) {
        return;
    }
    away_ = away;
    if (away) {
        // Whatever fell due while the player was here still happens; then time stops.
        catchUp();
        scheduler_.pause();
    } else {
        scheduler_.resume();
    }
    rearm();
}

void GameClock::dueTimesChanged() {
    rearm();
}

// Game time goes on from where it stood when the pause began: the wall time the pause took
// is not game time.
void GameClock::resumed() {
    offset_ = wall_.now() - scheduler_.now();
    rearm();
}

void GameClock::rearm() const {
    if (rearm_) {
        rearm_();
    }
}

}  // namespace vq
