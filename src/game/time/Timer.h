#pragma once

#include <functional>
#include <string>

#include "time/Scheduler.h"

namespace vq {

// A screen's timer control. It lives as long as its screen is loaded; once destroyed it never
// ticks again, even when destroyed from inside its own tick.
//
// The rules are the classic ones: enabling a disabled timer starts its countdown from the full
// interval; enabling an enabled timer changes nothing; an enabled timer ticks every interval;
// setting the interval of an enabled timer starts its countdown again.
//
// An on-demand timer stands for a timer that ticks "as often as the platform allows" and whose
// only job is to bring the screen up to date: rather than ticking every millisecond it ticks
// once after each wake(), that is, whenever what it shows may have changed.
class Timer {
public:
    enum class Kind { Periodic, OnDemand };

    Timer(Scheduler& scheduler, std::string name, int interval, bool enabled,
          std::function<void()> onTick, Kind kind = Kind::Periodic);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    const std::string& name() const { return slot_->name; }
    bool enabled() const { return slot_->enabled; }
    int interval() const { return static_cast<int>(slot_->interval); }

    void setEnabled(bool enabled);
    void setInterval(int interval);

    // On-demand timers: tick once, as soon as possible, if enabled.
    void wake();

private:
    Scheduler& scheduler_;
    Scheduler::Slot* slot_;
};

}  // namespace vq
