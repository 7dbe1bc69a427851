#include "shell/Form.h"

#include <algorithm>
#include <utility>

namespace vq {

Form::~Form() {
    // Timers go first, so that nothing can tick into half-destroyed controls.
    timers_.clear();
    players_.clear();
}

Timer& Form::addTimer(std::string name, int interval, bool enabled, std::function<void()> onTick,
                      Timer::Kind kind) {
    timers_.push_back(std::make_unique<Timer>(scheduler_, std::move(name), interval, enabled,
                                              std::move(onTick), kind));
    return *timers_.back();
}

SoundPlayer& Form::addPlayer(std::unique_ptr<SoundPlayer> player) {
    players_.push_back(std::move(player));
    return *players_.back();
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
    places_.clear();
    placesFrom_ = revision_;
}

void Form::touch(const TwipRect& where) {
    ++revision_;
    places_.push_back(Touched{revision_, where});
    if (places_.size() > kPlacesKept) {
        placesFrom_ = places_.front().revision;
        places_.pop_front();
    }
}

std::optional<std::vector<TwipRect>> Form::changesSince(std::uint64_t revision) const {
    if (revision < placesFrom_ || revision > revision_) {
        return std::nullopt;
    }
    std::vector<TwipRect> out;
    for (auto it = places_.rbegin(); it != places_.rend() && it->revision > revision; ++it) {
        out.push_back(it->where);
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
