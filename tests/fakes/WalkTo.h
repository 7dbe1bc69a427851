#pragma once

#include "Game.h"
#include "shell/Controls.h"

namespace vq::fakes {

// Walks a freshly started game to a screen the way a player would: "Play the Game" for the
// game screen, "Skip the Game" and ">" for the history pages.
inline void walkTo(Game& game, ScreenId id) {
    if (id == ScreenId::Round) {
        game.screen(ScreenId::Title).clickButton("cmdPlay");
    } else if (id != ScreenId::Title) {
        game.screen(ScreenId::Title).clickButton("cmdSkip");
        for (ScreenId page = ScreenId::Info; page != id;
             page = static_cast<ScreenId>(static_cast<int>(page) + 1)) {
            game.screen(page).clickButton("cmdForward");
        }
    }
}

}  // namespace vq::fakes
