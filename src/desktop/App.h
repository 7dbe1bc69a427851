#pragma once

#include <functional>

namespace vq {

namespace desktop {
class GameHost;
}

// The program: Qt, the platform seams on Qt and SDL, the game and its host. `beforeStart`
// may add to the host before the first screen shows (the benchmarks use it).
int runGame(int argc, char* argv[],
            const std::function<void(desktop::GameHost&)>& beforeStart = nullptr);

}  // namespace vq
