#include "view/Announcements.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace vq {

namespace {

// Keeping up, what matters most is said first: the clock's last seconds, then the player's
// health, then the score; anything else after them, in the order posted.
int rank(const std::string& subject) {
    constexpr std::array<std::string_view, 3> kFirst = {"clock", "health", "score"};
    const auto at = std::find(kFirst.begin(), kFirst.end(), subject);
    return static_cast<int>(at - kFirst.begin());
}

}  // namespace

void Announcements::setKeepingUp(bool on) {
    keepingUp_ = on;
    speaking_.clear();
    speakingUntil_ = 0;
}

void Announcements::add(Part part) {
    const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                   [&part](const Part& p) { return p.subject == part.subject; });
    if (same != waiting_.end()) {
        same->text = std::move(part.text);
        same->posted = part.posted;
        return;
    }
    waiting_.push_back(std::move(part));
}

void Announcements::post(std::string subject, std::string text) {
    add(Part{std::move(subject), std::move(text), scheduler_.now()});
}

void Announcements::postEnd(std::string text) {
    waiting_.clear();
    end_ = std::move(text);
}

void Announcements::withdraw(const std::string& subject) {
    std::erase_if(waiting_, [&subject](const Part& p) { return p.subject == subject; });
    std::erase_if(speaking_, [&subject](const Part& p) { return p.subject == subject; });
}

void Announcements::clear() {
    waiting_.clear();
    end_.reset();
    speaking_.clear();
    speakingUntil_ = 0;
}

void Announcements::interrupted() {
    if (!keepingUp_) {
        return;
    }
    const Millis now = scheduler_.now();
    if (now < speakingUntil_) {
        // Said again as first posted, so that it is dropped with the rest once it is old; a
        // newer report on the same subject that waits already has its place.
        for (Part& p : speaking_) {
            const bool newer = std::any_of(waiting_.begin(), waiting_.end(),
                                           [&p](const Part& w) { return w.subject == p.subject; });
            if (!newer) {
                waiting_.push_back(std::move(p));
            }
        }
    }
    speaking_.clear();
    speakingUntil_ = now;
}

Millis Announcements::speakingTime(const std::string& text) {
    Millis words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!space && !inWord) {
            ++words;
        }
        inWord = !space;
    }
    return words * kPerWord + kSentencePause;
}

std::optional<std::string> Announcements::takeKeepingUp(Millis now) {
    std::erase_if(waiting_, [now](const Part& p) { return now - p.posted > kLongestWait; });
    // The clock's news is due at its second and goes stale at the next: it does not wait for
    // the last utterance to end (the last five seconds would lose one to a long score). Nor does
    // a hit the player took: waiting behind a long utterance it would go stale untold, and there
    // are at most ten in a round, so they never flood.
    const bool cutsIn = std::any_of(waiting_.begin(), waiting_.end(),
                                    [](const Part& p) { return rank(p.subject) <= 1; });
    if (waiting_.empty() || (now < speakingUntil_ && !cutsIn)) {
        return std::nullopt;
    }
    std::stable_sort(waiting_.begin(), waiting_.end(), [](const Part& a, const Part& b) {
        return rank(a.subject) < rank(b.subject);
    });
    std::string said;
    for (const Part& p : waiting_) {
        said += said.empty() ? "" : " ";
        said += p.text;
    }
    speaking_ = std::move(waiting_);
    waiting_.clear();
    speakingUntil_ = now + speakingTime(said);
    lastSaid_ = now;
    return said;
}

std::optional<std::string> Announcements::take() {
    const Millis now = scheduler_.now();
    if (end_) {
        std::optional<std::string> said = std::move(end_);
        end_.reset();
        lastSaid_ = now;
        speaking_.clear();
        speakingUntil_ = now + speakingTime(*said);
        return said;
    }
    if (keepingUp_) {
        return takeKeepingUp(now);
    }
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
