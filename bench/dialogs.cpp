// The menu and the end-of-run dialogs on the play stage: a simulated frame with the menu open, with the
// level-clear dialog and its 60 falling confetti, and with a coin fly of 20–29 coins; and the software
// drawing of the menu under the level-clear dialog. The budget is the 16.7 ms of a 60 fps frame.
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogManager.h"
#include "game/menu/MenuUI.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;

struct MenuStage {
    MenuStage() {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        app = std::make_unique<GameApp>(config);
        for (int i = 0; i < 240 && !play; ++i) {
            app->Frame(DT);
            ScreenManager* screens = GameController::ScreenManager();
            if (screens && !ScreenManager::isLoadScreen()) play = screens->PlayController.Get();
        }
        for (int i = 0; i < 30; ++i) app->Frame(DT);  // the menu has slid in
        menu = play->MenuUI.Get();
        clear = GameController::DialogManager()->DialogLevelClear();
    }
    std::unique_ptr<GameApp> app;
    PlayController* play = nullptr;
    MenuUI* menu = nullptr;
    DialogLevelClear* clear = nullptr;
};

void BM_MenuFrame(benchmark::State& state) {
    MenuStage stage;
    for (auto _ : state) stage.app->Frame(DT);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

/// Frames of the level-clear dialog, opened afresh every 150 frames so confetti keep falling.
void BM_LevelClearFrame(benchmark::State& state) {
    MenuStage stage;
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 150 == 0) stage.clear->Show();
        stage.app->Frame(DT);
    }
}
BENCHMARK(BM_LevelClearFrame)->Unit(benchmark::kMicrosecond);

/// Frames of coin flies, one started every 90 frames (each lasts at most 1.3 s).
void BM_CoinFlyFrame(benchmark::State& state) {
    MenuStage stage;
    long frame = 0;
    for (auto _ : state) {
        if (frame++ % 90 == 0) stage.menu->StartAddCoinEffect(10);
        stage.app->Frame(DT);
    }
}
BENCHMARK(BM_CoinFlyFrame)->Unit(benchmark::kMicrosecond);

/// Software drawing of the play stage with the menu under the level-clear dialog, confetti falling.
void BM_LevelClearDraw(benchmark::State& state) {
    MenuStage stage;
    RenderSystem* render = RenderSystem::CreateHeadless(stage.app->GetEngine());
    stage.clear->Show();
    for (int i = 0; i < 70; ++i) stage.app->Frame(DT);  // open, every piece falling
    for (auto _ : state) render->DrawFrame();
}
BENCHMARK(BM_LevelClearDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
