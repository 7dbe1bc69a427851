#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/Scheduler.h"

namespace vq {

// What the game tells a player who cannot see the screen while it plays: one polite queue,
// read at the hosts' next look (after every input and tick), so that the desktop and the
// browser say the same.
//
// It never floods a screen reader. What is said comes out at most once per second of game
// time, as one utterance; what waits meanwhile is merged: a newer report on the same subject
// (the health, the score, the clock, one place's gangster) takes the older one's place. The
// end of something is said at once and puts an end to what waited.
class Announcements {
public:
    static constexpr Millis kSpacing = 1000;

    explicit Announcements(const Scheduler& scheduler) : scheduler_(scheduler) {}

    // `subject` names what the text reports on; a later text on the same subject replaces it
    // while it waits.
    void post(std::string subject, std::string text);
    // Said at once, before anything else that waits, which is dropped.
    void postEnd(std::string text);
    // A report no longer true (the gangster who appeared has been shot) is not said.
    void withdraw(const std::string& subject);
    void clear();

    // What to say now, if anything: everything waiting, in the order first posted, once the
    // spacing since the last utterance has passed in game time (or at once for an end).
    std::optional<std::string> take();

private:
    struct Part {
        std::string subject;
        std::string text;
    };
    const Scheduler& scheduler_;
    std::vector<Part> waiting_;
    std::optional<std::string> end_;
    std::optional<Millis> lastSaid_;
};

}  // namespace vq
