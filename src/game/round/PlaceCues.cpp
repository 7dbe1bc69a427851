/*
 * Holds one sound player per place, created in build. Each player is opened lazily with its
 * place's balance and cue file, so a later play needs only a volume and a Sound command. prepare
 * opens them all ahead of time, while play opens a player on demand.
 */
#include "round/PlaceCues.h"

#include "shell/Trace.h"

namespace vq {

void PlaceCues::build(Form& form, SoundSystem& sound, std::string appFolder) {
    appFolder_ = std::move(appFolder);
    // A new build forgets what was opened, since its players are new.
    opened_ = {};
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        players_[i] =
            &form.addPlayer(sound.createPlayer(std::string("mmc") + kPositions[i].code + "Cue"));
    }
}

void PlaceCues::open(std::size_t position) {
    if (opened_[position]) {
        return;
    }
    SoundPlayer& p = *players_[position];
    p.setBalance(kEarBalances[static_cast<std::size_t>(keyOf(position) - 1)]);
    p.setFileName(appFolder_ + kPositions[position].cueFile);
    p.setCommand("Open");
    opened_[position] = true;
}

void PlaceCues::prepare() {
    for (std::size_t i = 0; i < kPositions.size(); ++i) {
        open(i);
    }
}

void PlaceCues::play(std::size_t position, bool soft) {
    // Nothing plays for a position out of range or before build has made the players.
    if (position >= kPositions.size() || players_[position] == nullptr) {
        return;
    }
    open(position);
    SoundPlayer& p = *players_[position];
    // A repeat plays at kCueRepeatVolume, a first cue at full volume.
    p.setVolume(soft ? kCueRepeatVolume : 1.0F);
    p.setCommand("Sound");
    if (!soft) {
        Trace::mark("cue");
    }
}

}  // namespace vq
