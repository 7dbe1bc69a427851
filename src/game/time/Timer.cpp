/*
 * Each Timer owns one scheduler slot, added in the constructor and removed in the destructor. The
 * setters change the slot and re-arm it through the scheduler, which notifies the host.
 */
#include "time/Timer.h"

#include <algorithm>
#include <limits>

namespace vq {

Timer::Timer(Scheduler& scheduler, std::string name, int interval, bool enabled,
             std::function<void()> onTick, Kind kind)
    : scheduler_(scheduler),
      slot_(scheduler.add(std::move(name), interval, enabled && !scheduler.halted(),
                          kind == Kind::OnDemand, std::move(onTick))) {}

Timer::~Timer() {
    scheduler_.remove(slot_);
}

void Timer::setEnabled(bool enabled) {
    if (enabled == slot_->enabled || scheduler_.halted()) {
        return;
    }
    slot_->enabled = enabled;
    if (!enabled) {
        scheduler_.disarm(slot_);
    } else if (slot_->onDemand) {
        scheduler_.arm(slot_, scheduler_.now());
    } else {
        scheduler_.arm(slot_, scheduler_.now() + slot_->interval);
    }
}

void Timer::setInterval(int interval) {
    slot_->interval = std::max(1, interval);
    // A disabled timer keeps the new interval for its next enable.
    if (slot_->enabled && !slot_->onDemand) {
        scheduler_.arm(slot_, scheduler_.now() + slot_->interval);
    }
}

void Timer::wake() {
    // Only a disarmed timer is armed, so several wakes before a tick still give one tick.
    if (slot_->enabled && slot_->onDemand && slot_->due == std::numeric_limits<Millis>::max()) {
        scheduler_.arm(slot_, scheduler_.now());
    }
}

}  // namespace vq
