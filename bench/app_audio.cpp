// Cost of the audio service's effect calls once the clips are cached: a ball hit dropped inside the
// throttle window, and a coin pickup that plays (recording device, baked sounds).
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"

#include <benchmark/benchmark.h>

namespace {
using namespace qv;

struct App {
    App() {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        app = std::make_unique<GameApp>(config);
        app->Frame(1.f / 60.f);
        audio = GameController::AudioController();
        audio->CheckClipExist(DATA_RESOURCES::AUDIO::BALL_BREAK2);
        audio->CheckClipExist(DATA_RESOURCES::AUDIO::COIN_COLLECT);
    }
    std::unique_ptr<GameApp> app;
    AudioController* audio = nullptr;
};

void BM_DroppedBallHit(benchmark::State& state) {
    App a;
    a.audio->PlayOneShot(DATA_RESOURCES::AUDIO::COIN_COLLECT);  // opens the window
    const std::string hit = DATA_RESOURCES::AUDIO::BALL_BREAK2;
    for (auto _ : state) a.audio->PlayOneShot(hit);
}
BENCHMARK(BM_DroppedBallHit);

void BM_CoinPickupPlays(benchmark::State& state) {
    // Eight pickups in one frame (a busy frame), then the frame runs outside the timing so voices end
    // and stopped routines are swept as they are in the game.
    App a;
    const std::string coin = DATA_RESOURCES::AUDIO::COIN_COLLECT;
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) a.audio->PlayOneShot(coin);
        state.PauseTiming();
        a.app->Frame(0.25f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_CoinPickupPlays);

}  // namespace

BENCHMARK_MAIN();
