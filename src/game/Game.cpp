/*
 * Builds the game: the shell takes the platform, clock and state, then installs the round, title
 * and four history screens.
 */
#include "Game.h"

#include "history/InfoPage.h"
#include "round/RoundScreen.h"
#include "title/TitleScreen.h"

namespace vq {

Game::Game(Platform& platform) : shell_(platform, scheduler_, state_) {
    shell_.install<RoundScreen>();
    shell_.install<TitleScreen>();
    for (ScreenId page : {ScreenId::Info, ScreenId::Info2, ScreenId::Info3, ScreenId::Info4}) {
        shell_.install<InfoPage>(page);
    }
}

}  // namespace vq
