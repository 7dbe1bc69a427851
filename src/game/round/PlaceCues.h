#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "round/RoundLayout.h"
#include "shell/Form.h"

namespace vq {

// The five places' sounds in keyboard play, each on a player of its own so that the cues of
// several places sound together, each heard from its place across the stereo field. The street
// plays them as gangsters come; the title lets the player learn them before a round.
class PlaceCues {
public:
    // Adds the players to the form of a screen being built; they go with it.
    void build(Form& form, SoundSystem& sound, std::string appFolder);
    // Opens the files, so that the first cue of a round starts as quickly as the rest.
    void prepare();
    // Starts the cue of `position` at once, at full strength or, as a reminder, softly.
    void play(std::size_t position, bool soft);

private:
    void open(std::size_t position);

    std::array<SoundPlayer*, kPositions.size()> players_{};
    std::array<bool, kPositions.size()> opened_{};
    std::string appFolder_;
};

}  // namespace vq
