// The come-back and mission dialogs on the play stage: software drawing of the seven-day reward over the
// menu, frames of the missions dialog with ten coins flying every second, and its drawing with the coins
// in flight. The budget is the 16.7 ms of a 60 fps frame.
#include "engine/platform/Clock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/dialogs/DialogDailyMission.h"
#include "game/dialogs/DialogDailyReward.h"
#include "game/dialogs/DialogManager.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;

/// A new record on the play stage: its first start has opened the daily reward.
struct DailyStage {
    DailyStage() {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        config.clock = &clock;
        app = std::make_unique<GameApp>(config);
        for (int i = 0; i < 240 && !play; ++i) {
            app->Frame(DT);
            ScreenManager* screens = GameController::ScreenManager();
            if (screens && !ScreenManager::isLoadScreen()) play = screens->PlayController.Get();
        }
        Frames(40);  // the reward has finished opening
        dialogs = GameController::DialogManager();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(DT);
    }
    /// Takes the reward and opens the missions dialog.
    DialogDailyMission* OpenMissions() {
        dialogs->DialogDailyReward()->ButtonCollect->Press();
        Frames(150);  // the reward's coins have landed
        DialogDailyMission* missions = dialogs->DialogDailyMission();
        missions->Show();
        Frames(30);
        return missions;
    }
    TestClock clock{Clock::Ticks(2026, 1, 5, 9, 0)};
    std::unique_ptr<GameApp> app;
    PlayController* play = nullptr;
    DialogManager* dialogs = nullptr;
};

void BM_DailyRewardDraw(benchmark::State& state) {
    DailyStage stage;
    RenderSystem* render = RenderSystem::CreateHeadless(stage.app->GetEngine());
    for (auto _ : state) render->DrawFrame();
}
BENCHMARK(BM_DailyRewardDraw)->Unit(benchmark::kMicrosecond);

/// Frames of the missions dialog, ten coins started every 60 frames (each flight lasts at most 0.6 s).
void BM_MissionCoinsFrame(benchmark::State& state) {
    DailyStage stage;
    DialogDailyMission* missions = stage.OpenMissions();
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 60 == 0) missions->StartCoinEffect({360, 640, 0});
        stage.app->Frame(DT);
    }
}
BENCHMARK(BM_MissionCoinsFrame)->Unit(benchmark::kMicrosecond);

/// Software drawing of the missions dialog over the menu with ten coins in flight.
void BM_MissionDraw(benchmark::State& state) {
    DailyStage stage;
    DialogDailyMission* missions = stage.OpenMissions();
    RenderSystem* render = RenderSystem::CreateHeadless(stage.app->GetEngine());
    missions->StartCoinEffect({360, 640, 0});
    stage.Frames(10);
    for (auto _ : state) render->DrawFrame();
}
BENCHMARK(BM_MissionDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
