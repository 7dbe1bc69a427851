/*
 * Owns one loaded screen's controls, timers and players, and records what a view must repaint.
 * Each change bumps a revision. touch() with no place forgets the remembered places, so any older
 * view repaints everything. touch(where) stores the place in a fixed ring that changesSince()
 * walks back from the newest. readBefore() reorders only the list of indices, never controls_, so
 * the painting order stays the order of adding.
 */
#include "shell/Form.h"

#include <algorithm>
#include <utility>

namespace vq {

// Players are cleared explicitly after the timers; the controls are destroyed only afterwards, by
// the members' own destruction.
Form::~Form() {
    // Timers go first, so that nothing can tick into half-destroyed controls.
    timers_.clear();
    players_.clear();
}

Timer& Form::addTimer(std::string name, int interval, bool enabled, std::function<void()> onTick,
                      Timer::Kind kind) {
    // The unique_ptr keeps the Timer at a fixed address, so the returned reference survives later
    // additions that grow the vector.
    timers_.push_back(std::make_unique<Timer>(scheduler_, std::move(name), interval, enabled,
                                              std::move(onTick), kind));
    return *timers_.back();
}

SoundPlayer& Form::addPlayer(std::unique_ptr<SoundPlayer> player) {
    players_.push_back(std::move(player));
    return *players_.back();
}

void Form::readBefore(const Control& first, const Control& then) {
    const auto indexOf = [this](const Control& c) {
        const auto it = std::find_if(controls_.begin(), controls_.end(),
                                     [&c](const auto& own) { return own.get() == &c; });
        return static_cast<std::size_t>(it - controls_.begin());
    };
    const std::size_t moved = indexOf(first);
    const std::size_t anchor = indexOf(then);
    if (moved == controls_.size() || anchor == controls_.size() || moved == anchor) {
        return;  // not this form's controls: nothing to order
    }
    // Erasing before looking up the anchor keeps the insert position valid: for order [0,1,2,3]
    // and readBefore(control 3, control 1), the erase gives [0,1,2] and the insert gives
    // [0,3,1,2].
    readingOrder_.erase(std::find(readingOrder_.begin(), readingOrder_.end(), moved));
    readingOrder_.insert(std::find(readingOrder_.begin(), readingOrder_.end(), anchor), moved);
    touch();
}

const Control* Form::find(std::string_view name) const {
    for (const auto& c : controls_) {
        if (c->name() == name) {
            return c.get();
        }
    }
    return nullptr;
}

const Timer* Form::findTimer(std::string_view name) const {
    for (const auto& t : timers_) {
        if (t->name() == name) {
            return t.get();
        }
    }
    return nullptr;
}

void Form::touch() {
    ++revision_;
    placeCount_ = 0;
    placesFrom_ = revision_;
}

void Form::touch(const TwipRect& where) {
    ++revision_;
    if (placeCount_ == kPlacesKept) {
        // When the ring is full, the entry about to be overwritten sets the oldest revision still
        // answerable: after 257 place touches from revision 0, placesFrom_ becomes 1 and a view at
        // 0 repaints everything.
        placesFrom_ = places_[nextPlace_].revision;  // the oldest gives way
    } else {
        ++placeCount_;
    }
    places_[nextPlace_] = Touched{revision_, where};
    nextPlace_ = (nextPlace_ + 1) % kPlacesKept;
}

std::optional<std::vector<TwipRect>> Form::changesSince(std::uint64_t revision) const {
    if (revision < placesFrom_ || revision > revision_) {
        return std::nullopt;
    }
    std::vector<TwipRect> out;
    for (std::size_t i = 0; i < placeCount_; ++i) {
        // Walks newest first and stops at the first place not newer than `revision`; a `revision`
        // equal to the current one yields an empty list, so there is nothing to repaint.
        const Touched& t = places_[(nextPlace_ + kPlacesKept - 1 - i) % kPlacesKept];
        if (t.revision <= revision) {
            break;
        }
        out.push_back(t.where);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

void Form::setBackground(Picture picture, std::string description) {
    background_ = std::move(picture);
    backgroundDescription_ = std::move(description);
    touch();
}

}  // namespace vq
