/*
 * Decides what a round says and plays for a player who may not see it, switching on byEar, the
 * shell's keyboard play. In keyboard play it plays each place's cue through PlaceCues and keeps
 * speech short. Otherwise it posts announcements under subjects such as "place X", "score",
 * "health" and "clock", so that a place's news can be withdrawn once its gangster is shot. build
 * must run before roundStarted, since the latter may prepare the cues.
 */
#include "round/Narration.h"

#include "shell/Shell.h"

namespace vq {

namespace {

std::string placeSubject(std::size_t position) {
    return std::string("place ") + kPositions[position].code;
}

}  // namespace

bool Narration::byEar() const {
    return shell_.keyboardPlay();
}

void Narration::say(const std::string& subject, const std::string& text) {
    shell_.announcements().post(subject, text);
}

void Narration::build(Form& form) {
    cues_.build(form, shell_.platform().sound, shell_.platform().appFolder);
}

void Narration::roundStarted() {
    hitTaken_ = false;
    healthTold_ = kPipCount;  // every pip shows at the start
    // Every place's cue time is reset to zero for the new round.
    lastCue_ = {};
    shell_.announcements().clear();
    waysOfPlayingChanged();
}

void Narration::waysOfPlayingChanged() {
    if (byEar()) {
        cues_.prepare();
    }
}

void Narration::roundLeft(bool ended) {
    if (!ended) {
        shell_.announcements().clear();  // the street is gone: what it had to tell is past
    }
}

void Narration::appeared(std::size_t position) {
    if (byEar()) {
        // The time is kept so that stillThere does not repeat this cue sooner than
        // kCueRepeatInterval.
        lastCue_[position] = shell_.scheduler().now();
        cues_.play(position, false);
        return;
    }
    say(placeSubject(position), std::string("Gangster ") + kPositions[position].place + ".");
}

void Narration::stillThere(std::size_t position) {
    const Millis now = shell_.scheduler().now();
    // Only in keyboard play, at most once per kCueRepeatInterval for each place, and softly.
    if (byEar() && now - lastCue_[position] >= kCueRepeatInterval) {
        lastCue_[position] = now;
        cues_.play(position, true);
    }
}

void Narration::shot(std::size_t position, int score) {
    shell_.announcements().withdraw(placeSubject(position));
    if (byEar()) {
        // By ear the shorter wording is used.
        say("score", "Score " + std::to_string(score) + ".");
    } else {
        say("score", "Gangster down, score " + std::to_string(score) + ".");
    }
}

void Narration::healthShown(int pips) {
    if (!hitTaken_) {
        return;
    }
    hitTaken_ = false;
    if (!byEar()) {
        say("health", "Hit, " + std::to_string(pips) + " of " + std::to_string(kPipCount) + ".");
        return;
    }
    // An invincible player's meter stands still: nothing new to tell.
    if (healthTold_ != pips) {
        // The told health is remembered so that an unchanged meter is not told again.
        healthTold_ = pips;
        say("health", "Health " + std::to_string(pips) + ".");
    }
}

void Narration::clockShows(int left) {
    // By ear, 5 is said as a bare number like 4 to 1; otherwise as "5 seconds left.".
    if (left == 60 || left == 30 || left == 10) {
        say("clock", std::to_string(left) + " seconds left.");
    } else if (left == 5 && !byEar()) {
        say("clock", "5 seconds left.");
    } else if (left >= 1 && left <= 5) {
        say("clock", std::to_string(left) + ".");
    }
}

void Narration::ended(bool won, int score) {
    if (byEar()) {
        // The end box says it, and a screen reader reads the box: once is enough.
        shell_.announcements().clear();
        return;
    }
    shell_.announcements().postEnd(std::string(won ? "You Win!" : "You Lost!") + " Score " +
                                   std::to_string(score) + ".");
}

void Narration::keyPressed() {
    shell_.announcements().interrupted();
}

float Narration::gunshotBalance(std::size_t position, float street) const {
    if (!byEar()) {
        return street;
    }
    // Key k takes kEarBalances[k−1], the same balance that PlaceCues gives that place's cue.
    return kEarBalances[static_cast<std::size_t>(keyOf(position) - 1)];
}

}  // namespace vq
