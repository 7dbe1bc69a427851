// One full round in virtual time: the game's rules alone, with every seam faked and a seeded
// random source, clicking every gangster as soon as one shows, until the round ends.
#include <benchmark/benchmark.h>

#include <array>

#include "FakePlatform.h"
#include "Game.h"
#include "round/RoundLayout.h"
#include "shell/Controls.h"

namespace {

// How the player finds the gangsters on the game screen every 5 ms.
enum class Lookup {
    ByName,  // every box looked up by name at every step, as the unit test of a full round does
    Cached,  // the boxes looked up once per form, so that the round's own work stands alone
};

// Plays a round from the title screen to its end message; gives the number of hits.
int playRound(std::uint32_t seed, Lookup lookup) {
    vq::fakes::FakePlatform fake;
    vq::fakes::SeededRandom random(seed);
    vq::Platform platform{fake.boxes, fake.exit, random, fake.pictures, fake.sound, "/opt/vq"};
    vq::Game game(platform);
    game.shell().start();
    game.screen(vq::ScreenId::Title).clickButton("cmdPlay");
    int hits = 0;
    const vq::Form* boxesOf = nullptr;
    std::array<const vq::Control*, vq::kPositions.size()> boxes{};
    while (game.screen(vq::ScreenId::Round).loaded()) {
        game.scheduler().advanceBy(5);
        const vq::Form* form = game.screen(vq::ScreenId::Round).form();
        if (form == nullptr) {
            break;
        }
        if (lookup == Lookup::ByName || form != boxesOf) {
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                boxes[i] = form->find(vq::kPositions[i].box);
            }
            boxesOf = form;
        }
        for (const vq::Control* box : boxes) {
            if (box->visible()) {
                const vq::TwipRect r = box->rect();
                game.screen(vq::ScreenId::Round).clickClient({r.left + 100, r.top + 100});
                ++hits;
                break;  // the form may be gone after a click: look again next time
            }
        }
    }
    return hits;
}

void fullRound(benchmark::State& state, Lookup lookup) {
    int hits = 0;
    for (auto _ : state) {
        hits = playRound(1920, lookup);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

void BM_FullRound(benchmark::State& state) {
    fullRound(state, Lookup::ByName);
}
void BM_FullRoundCachedLookup(benchmark::State& state) {
    fullRound(state, Lookup::Cached);
}

BENCHMARK(BM_FullRound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRoundCachedLookup)->Unit(benchmark::kMillisecond);

}  // namespace
