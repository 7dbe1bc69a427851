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
    // Does nothing while paused or halted, or when called from inside a tick.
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

    // Told whenever a timer's due time may have moved earlier, or game time resumes, so
    // that the host can re-arm its wake-up.
    void setListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Counts the pauses that have ended: a host that maps a wall clock onto game time
    // re-bases its clock when this changes, so that a pause costs no game time.
    std::uint64_t resumeCount() const { return resumeCount_; }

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
    void notify() const;
    Slot* earliestDue(Millis limit) const;

    std::vector<std::unique_ptr<Slot>> slots_;
    Millis now_ = 0;
    std::uint64_t nextOrder_ = 0;
    int pauseDepth_ = 0;
    std::uint64_t resumeCount_ = 0;
    int dispatchDepth_ = 0;
    bool halted_ = false;
    bool garbage_ = false;
    std::function<void()> listener_;
};

}  // namespace vq
