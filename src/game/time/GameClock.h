#pragma once

#include <functional>
#include <optional>

#include "time/Scheduler.h"
#include "time/WallClock.h"

namespace vq {

// Game time on a wall clock: the rules every host of the game (the desktop windows, the
// browser page) keeps alike.
//
// - Input happens now. Before a click, key, button or menu handler runs, the host calls
//   catchUp(): every tick that fell due before the input runs, in order, and game time stands
//   at now(). A timer the handler enables counts its whole interval from that moment.
// - A pause keeps time. Game time stops when a modal box opens or the player goes away, and
//   goes on from the same point when the pause ends: the time a timer had already counted is
//   kept, and nothing is played twice.
// - Nothing polls. untilNextWake() says when to wake next; the host arms one timer for it and
//   re-arms whenever told to.
class GameClock : private SchedulerObserver {
public:
    GameClock(Scheduler& scheduler, const WallClock& wall);
    ~GameClock() override;
    GameClock(const GameClock&) = delete;
    GameClock& operator=(const GameClock&) = delete;

    // The game time that the wall clock stands for now; while paused, where time stopped.
    Millis now() const;
    // Runs every tick due by now(), in order. Does nothing while time stands still, and
    // nothing from inside a tick.
    void catchUp();
    // An input (a click, a key, a button, a menu item, a reader's command) as every host runs
    // it: the ticks due before it, then `handler`, then what the handler asked to happen at
    // once (a timer enabled at 0: the screen's refresh), so that the next frame the host draws
    // shows what the input did. The host then draws and re-arms its timer.
    void runInput(const std::function<void()>& handler);
    // Wall-clock milliseconds until the next tick falls due, or nothing while no timer runs
    // or game time stands still.
    std::optional<Millis> untilNextTick() const;
    // What a host arms its one timer for: untilNextTick(), held to a day. A host's timer takes
    // a wait of 32 bits at most (about 24 days), and a game left on the title for longer than
    // a day only wakes once to find nothing due yet.
    std::optional<Millis> untilNextWake() const;
    static constexpr Millis kLongestWait = Millis{24} * 3600 * 1000;

    // The player has gone away from the game (its screen lost the focus, its page was hidden)
    // or come back. Game time stands still while away.
    void setAway(bool away);
    bool away() const { return away_; }

    // Called whenever the next wake-up may have moved, so that the host re-arms its timer.
    void setRearm(std::function<void()> rearm) { rearm_ = std::move(rearm); }

private:
    void dueTimesChanged() override;
    void resumed() override;
    void rearm() const;

    Scheduler& scheduler_;
    const WallClock& wall_;
    Millis offset_;  // wall time less game time: the pauses so far, and where the clocks began
    bool away_ = false;
    std::function<void()> rearm_;
};

}  // namespace vq
