#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "round/PlaceCues.h"
#include "round/RoundLayout.h"
#include "time/Scheduler.h"

namespace vq {

class Shell;

// Everything a player who cannot see hears of a round besides its gunshots: what a screen
// reader is told, and in keyboard play the places' sounds. The street's rules tell it what
// happened; it decides what is heard.
//
// In keyboard play the round is played by ear: a gangster's coming is a sound, at once, from
// his place (speech would come after he has fired); speech keeps to what is not urgent (the
// health when it changes, the score, the clock's milestones and its last five seconds), short,
// and the end is left to the end box, which a screen reader reads. Otherwise the reader hears
// every gangster's coming by name, every hit taken and every one made, and the end.
class Narration {
public:
    explicit Narration(Shell& shell) : shell_(shell) {}

    // The street's form is being built: the places' players go into it.
    void build(Form& form);
    // A round begins on a freshly loaded street.
    void roundStarted();
    // Keyboard play may have been switched on or off.
    void waysOfPlayingChanged();
    // The street goes; `ended` when the round ran to its end (whose news stands).
    void roundLeft(bool ended);

    void appeared(std::size_t position);
    // An appearance tick found the place's gangster still there.
    void stillThere(std::size_t position);
    void shot(std::size_t position, int score);
    // A gangster's shot landed; the refresh that follows says what is left.
    void hitTaken() { hitTaken_ = true; }
    // The health meter now shows `pips` of its ten.
    void healthShown(int pips);
    void clockShows(int secondsLeft);
    void ended(bool won, int score);
    // A number key was pressed in the round.
    void keyPressed();
    // Where the gunshot fired from a place is heard, -1 left to 1 right: in keyboard play, where
    // its cue is; otherwise `street`, where it stands on the street.
    float gunshotBalance(std::size_t position, float street) const;

private:
    bool byEar() const;
    void say(const std::string& subject, const std::string& text);

    Shell& shell_;
    PlaceCues cues_;
    bool hitTaken_ = false;
    // Keyboard play: the health last told, so that a health that did not change is not told.
    int healthTold_ = kPipCount;
    // When each place's cue was last heard.
    std::array<Millis, kPositions.size()> lastCue_{};
};

}  // namespace vq
