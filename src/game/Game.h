#pragma once

#include "round/Module1.h"
#include "shell/Platform.h"
#include "shell/Shell.h"
#include "time/Scheduler.h"

namespace vq {

// The whole game without a display: the shared state, the clock, and the six screens.
class Game {
public:
    explicit Game(Platform& platform);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Module1& state() { return state_; }
    Scheduler& scheduler() { return scheduler_; }
    Shell& shell() { return shell_; }
    Screen& screen(ScreenId id) { return shell_.screen(id); }

private:
    Module1 state_;
    Scheduler scheduler_;
    Shell shell_;
};

}  // namespace vq
