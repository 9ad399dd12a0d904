// The cannon shop over the menu with its busiest page in focus: a rocket cannon firing three-bullet
// volleys and launching rocket pairs, each rocket trailing twenty smoke puffs a second. A simulated frame
// once the pools have filled, and the software drawing of that frame. The budget is the 16.7 ms of a
// 60 fps frame.
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/RenderSystem.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/Preference.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogShopCanon.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;

struct ShopStage {
    explicit ShopStage(int canonId) {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        app = std::make_unique<GameApp>(config);
        for (int i = 0; i < 240 && ScreenManager::isLoadScreen(); ++i) app->Frame(DT);
        // Three seconds for the menu to slide in, the come-back dialogs of a first start turned away.
        DialogManager* dialogs = GameController::DialogManager();
        for (int i = 0; i < 180; ++i) {
            if (dialogs->FrontDialog()) dialogs->HideAllDialog();
            app->Frame(DT);
        }
        Preference::Instance().DataGame.CurrentLevel = 60;  // past every level lock
        shop = dialogs->DialogShopCanon();
        shop->Show(canonId);
        for (int i = 0; i < 300; ++i) app->Frame(DT);  // five seconds: the pools hold all that flies
    }
    std::unique_ptr<GameApp> app;
    DialogShopCanon* shop = nullptr;
};

void BM_ShopFrame(benchmark::State& state) {
    ShopStage stage(static_cast<int>(state.range(0)));
    for (auto _ : state) stage.app->Frame(DT);
}
BENCHMARK(BM_ShopFrame)->Arg(0)->Arg(9)->Unit(benchmark::kMicrosecond);

void BM_ShopDraw(benchmark::State& state) {
    ShopStage stage(9);
    RenderSystem* render = RenderSystem::CreateHeadless(stage.app->GetEngine());
    render->SetDrawEveryFrame(false);  // one drawing per frame: the one timed here
    for (auto _ : state) {
        stage.app->Frame(DT);
        render->DrawFrame();
    }
}
BENCHMARK(BM_ShopDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
