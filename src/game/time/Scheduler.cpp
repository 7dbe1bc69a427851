/*
 * Keeps every timer as a slot in a vector and dispatches by scanning for the earliest due slot at
 * each step. Ties go to the slot armed first, by a counter taken at each arm. A slot removed
 * during dispatch is only marked dead and is erased when the outermost dispatch ends.
 */
#include "time/Scheduler.h"

#include <algorithm>
#include <limits>

namespace vq {

namespace {
// The due time of a disarmed slot.
constexpr Millis kNever = std::numeric_limits<Millis>::max();
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Slot* Scheduler::add(std::string name, Millis interval, bool enabled, bool onDemand,
                                std::function<void()> onTick) {
    auto slot = std::make_unique<Slot>();
    slot->name = std::move(name);
    slot->onTick = std::move(onTick);
    // With an interval of at least 1, every periodic tick moves the next due time forward.
    // Otherwise one advance would never finish.
    slot->interval = std::max<Millis>(1, interval);
    slot->onDemand = onDemand;
    slot->due = kNever;
    Slot* raw = slot.get();
    slots_.push_back(std::move(slot));
    if (enabled) {
        raw->enabled = true;
        // Example: at 1000 with interval 250, a periodic slot falls due at 1250 and an on-demand
        // slot at 1000.
        arm(raw, onDemand ? now_ : now_ + raw->interval);
    }
    return raw;
}

void Scheduler::remove(Slot* slot) {
    slot->alive = false;
    slot->enabled = false;
    if (dispatchDepth_ > 0) {
        // The slot may be the one whose tick is running: keep its handler alive until the
        // dispatch ends.
        garbage_ = true;
        return;
    }
    std::erase_if(slots_, [slot](const auto& s) { return s.get() == slot; });
}

void Scheduler::arm(Slot* slot, Millis due) {
    slot->due = due;
    // A later arm takes a higher order, so it loses a tie with a slot armed earlier.
    slot->order = nextOrder_++;
    notifyDueTimes();
}

void Scheduler::disarm(Slot* slot) {
    slot->due = kNever;
}

void Scheduler::notifyDueTimes() const {
    // While a tick runs, the observer is not notified.
    if (observer_ != nullptr && dispatchDepth_ == 0) {
        observer_->dueTimesChanged();
    }
}

Scheduler::Slot* Scheduler::earliestDue(Millis limit) const {
    Slot* best = nullptr;
    for (const auto& s : slots_) {
        if (!s->alive || !s->enabled || s->due > limit) {
            continue;
        }
        if (best == nullptr || s->due < best->due ||
            (s->due == best->due && s->order < best->order)) {
            best = s.get();
        }
    }
    return best;
}

void Scheduler::advanceTo(Millis target) {
    // A tick that calls advanceTo() returns here, so dispatch never nests.
    if (halted_ || pauseDepth_ > 0 || dispatchDepth_ > 0) {
        return;
    }
    ++dispatchDepth_;
    // pausesBegun_ changes only when an outermost pause begins, which shows that a box opened
    // inside a tick.
    const std::uint64_t pausesBefore = pausesBegun_;
    while (!halted_ && pauseDepth_ == 0) {
        if (pausesBegun_ != pausesBefore) {
            // A box opened and closed inside a tick: game time stood still at that tick, so
            // nothing later than it is due yet.
            target = std::min(target, now_);
        }
        Slot* slot = earliestDue(target);
        if (slot == nullptr) {
            break;
        }
        now_ = std::max(now_, slot->due);
        if (slot->onDemand) {
            disarm(slot);
        } else {
            // The next due time counts from the tick's own time, so missed ticks each run. With
            // interval 100, due 100 and target 350, ticks run at 100, 200 and 300, and then now_
            // becomes 350.
            slot->due = now_ + slot->interval;
            slot->order = nextOrder_++;
        }
        slot->onTick();
    }
    if (!halted_ && pauseDepth_ == 0) {
        now_ = std::max(now_, target);
    }
    --dispatchDepth_;
    // Dead slots are erased only now, after every handler has returned.
    if (garbage_) {
        std::erase_if(slots_, [](const auto& s) { return !s->alive; });
        garbage_ = false;
    }
}

std::optional<Millis> Scheduler::nextDue() const {
    if (halted_ || pauseDepth_ > 0) {
        return std::nullopt;
    }
    // The limit leaves out disarmed slots, which wait at kNever.
    const Slot* slot = earliestDue(kNever - 1);
    if (slot == nullptr) {
        return std::nullopt;
    }
    return slot->due;
}

void Scheduler::pause() {
    // Only the outermost pause counts as begun.
    if (pauseDepth_++ == 0) {
        ++pausesBegun_;
    }
}

void Scheduler::resume() {
    // resumed() is heard only when the last nested pause ends, and an extra resume is ignored.
    if (pauseDepth_ > 0 && --pauseDepth_ == 0 && observer_ != nullptr) {
        observer_->resumed();
    }
}

void Scheduler::halt() {
    halted_ = true;
    // Slots stay in place and disabled, so later Timer destructors still find them to remove.
    for (auto& s : slots_) {
        s->enabled = false;
    }
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->alive; }));
}

}  // namespace vq
