/*
 * Collects spoken reports between the hosts' looks: post merges by subject, withdraw drops one,
 * postEnd pre-empts everything, and take releases one joined utterance once the spacing in game
 * time allows.
 */
#include "shell/Announcements.h"

#include <algorithm>

namespace vq {

void Announcements::post(std::string subject, std::string text) {
    const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                   [&subject](const Part& p) { return p.subject == subject; });
    // A repeat keeps the first report's place in the queue; only its wording changes.
    if (same != waiting_.end()) {
        same->text = std::move(text);
        return;
    }
    waiting_.push_back(Part{std::move(subject), std::move(text)});
}

void Announcements::postEnd(std::string text) {
    waiting_.clear();
    end_ = std::move(text);
}

void Announcements::withdraw(const std::string& subject) {
    std::erase_if(waiting_, [&subject](const Part& p) { return p.subject == subject; });
}

void Announcements::clear() {
    waiting_.clear();
    end_.reset();
}

std::optional<std::string> Announcements::take() {
    const Millis now = scheduler_.now();
    if (end_) {
        std::optional<std::string> said = std::move(end_);
        end_.reset();
        lastSaid_ = now;
        return said;
    }
    // With lastSaid_ at 5000, a take at 5600 returns nothing and one at 6000 says all; before the
    // first utterance there is no wait.
    if (waiting_.empty() || (lastSaid_ && now - *lastSaid_ < kSpacing)) {
        return std::nullopt;
    }
    std::string said;
    for (const Part& p : waiting_) {
        said += said.empty() ? "" : " ";
        said += p.text;
    }
    waiting_.clear();
    lastSaid_ = now;
    return said;
}

}  // namespace vq
