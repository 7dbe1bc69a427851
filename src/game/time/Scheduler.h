#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vq {

using Millis = std::int64_t;

class Timer;

// What a host that runs game time on a wall clock hears from the scheduler.
class SchedulerObserver {
public:
    virtual ~SchedulerObserver() = default;
    // A due time may have moved earlier (outside a tick): the host re-arms its wake-up.
    virtual void dueTimesChanged() {}
    // The last pause has ended: game time goes on from where it stood.
    virtual void resumed() {}
};

// Owns game time and every timer of the loaded screens.
//
// Game time only moves when someone advances it: tests advance it by hand, the running
// program from a monotonic clock. Ticks run in order of their due time; two ticks due in the
// same millisecond run in the order their timers were armed. While paused (a modal box is
// open), game time stands still and nothing ticks.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    Millis now() const { return now_; }

    // Runs every tick that falls due up to `target`, then leaves game time at `target`.
    // Does nothing while paused or halted, or when called from inside a tick. When a tick
    // pauses game time (a modal box opens inside it), game time goes no further than that
    // tick: whatever fell due later runs at the next advance, after the box.
    void advanceTo(Millis target);
    void advanceBy(Millis delta) { advanceTo(now_ + delta); }

    // The earliest due time of an enabled timer, if any.
    std::optional<Millis> nextDue() const;

    // Modal boxes pause game time; pauses nest.
    void pause();
    void resume();
    bool paused() const { return pauseDepth_ > 0; }

    // The program is ending: nothing ticks again.
    void halt();
    bool halted() const { return halted_; }

    void setObserver(SchedulerObserver* observer) { observer_ = observer; }

    // Number of timers alive (for tests of screen unloads).
    std::size_t timerCount() const;

private:
    friend class Timer;
    struct Slot {
        std::string name;
        std::function<void()> onTick;
        Millis interval = 1;
        Millis due = 0;
        std::uint64_t order = 0;
        bool enabled = false;
        bool onDemand = false;
        bool alive = true;
    };

    Slot* add(std::string name, Millis interval, bool enabled, bool onDemand,
              std::function<void()> onTick);
    void remove(Slot* slot);
    void arm(Slot* slot, Millis due);
    void disarm(Slot* slot);
    void notifyDueTimes() const;
    Slot* earliestDue(Millis limit) const;

    std::vector<std::unique_ptr<Slot>> slots_;
    Millis now_ = 0;
    std::uint64_t nextOrder_ = 0;
    int pauseDepth_ = 0;
    std::uint64_t pausesBegun_ = 0;
    int dispatchDepth_ = 0;
    bool halted_ = false;
    bool garbage_ = false;
    SchedulerObserver* observer_ = nullptr;
};

}  // namespace vq
