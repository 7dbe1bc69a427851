#pragma once

#include <optional>
#include <string>
#include <vector>

#include "time/Scheduler.h"

namespace vq {

// What the game tells a player who cannot see the screen while it plays: one polite queue,
// read at the hosts' next look (after every input and tick), so that the desktop and the
// browser say the same.
//
// It never floods a screen reader. What waits is merged: a newer report on the same subject
// (the health, the score, the clock, one place's gangster) takes the older one's place, and
// everything waiting comes out as one utterance. The end of something is said at once and
// puts an end to what waited.
//
// How often it speaks depends on how the player plays:
// - by default, at most once per second of game time, whatever waited;
// - keeping up (keyboard play, where a round is played by ear): a report is said only while it
//   is still news, within kLongestWait of being posted, and the next utterance waits only for
//   the last one to have been spoken (its length guessed from its words; the clock and a hit
//   taken wait for nothing), most important subject first. A screen reader stops speaking at
//   every key the player presses: what it was saying then, still news, is said again.
class Announcements {
public:
    static constexpr Millis kSpacing = 1000;
    static constexpr Millis kLongestWait = 1000;
    // A screen reader's default pace, about 175 words a minute, and the pause after a sentence.
    static constexpr Millis kPerWord = 340;
    static constexpr Millis kSentencePause = 150;

    explicit Announcements(const Scheduler& scheduler) : scheduler_(scheduler) {}

    void setKeepingUp(bool on);
    bool keepingUp() const { return keepingUp_; }

    // `subject` names what the text reports on; a later text on the same subject replaces it
    // while it waits.
    void post(std::string subject, std::string text);
    // Said at once, before anything else that waits, which is dropped.
    void postEnd(std::string text);
    // A report no longer true (the gangster who appeared has been shot) is not said.
    void withdraw(const std::string& subject);
    void clear();
    // The player pressed a key, which silences a screen reader mid-sentence.
    void interrupted();

    // What to say now, if anything.
    std::optional<std::string> take();

    // How long a screen reader takes to say `text`, as this queue guesses it.
    static Millis speakingTime(const std::string& text);

private:
    struct Part {
        std::string subject;
        std::string text;
        Millis posted = 0;
    };
    void add(Part part);
    std::optional<std::string> takeKeepingUp(Millis now);

    const Scheduler& scheduler_;
    bool keepingUp_ = false;
    std::vector<Part> waiting_;
    std::optional<std::string> end_;
    std::optional<Millis> lastSaid_;
    // Keeping up: the parts of the last utterance, and when it will have been spoken.
    std::vector<Part> speaking_;
    Millis speakingUntil_ = 0;
};

}  // namespace vq
