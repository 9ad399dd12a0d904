// The play field under load: frames with a full field of bouncing balls, and the burst of work when a big
// ball is shot down to coins in one frame. Headless, fixed frame time, no rendering.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/app/AppContext.h"
#include "game/app/GameApp.h"
#include "game/content/BallTemplates.h"
#include "game/content/FieldBuilder.h"
#include "game/content/HudBuilder.h"
#include "game/content/Layers.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace qv;
constexpr float DT = 1.f / 60.f;

/// A play field with its HUD and a play controller holding the run's state (inactive: it runs nothing).
struct Stage {
    std::unique_ptr<GameApp> app;
    FrameGame* field = nullptr;

    Stage() {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        config.startLoadingScene = false;
        app = std::make_unique<GameApp>(config);
        if (!Engine::Current().LoadPrefab("Prefabs/Components/Ball")) RegisterBallTemplates();
        SetupPhysicsLayers();
        GameObject* camera = GameObject::Create("Camera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        field = BuildPlayField(nullptr);
        GameObject* holder = GameObject::Create("PlayController");
        holder->SetActive(false);
        PlayController* pc = holder->AddComponent<PlayController>();
        GameObject* generator = GameObject::Create("BallsManager");
        generator->SetActive(false);
        pc->BallsManager = generator->AddComponent<BallsManager>();
        pc->BallsManager->NumberOfBallToSpawn = 1000;
        pc->GameStatus = PLAYING;
        pc->FrameGame = field;
        field->PlayController = pc;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        pc->PlayUI = BuildPlayHud(canvas->GetTransform());
        pc->PlayUI->SetNumberOfBallToSpawn(1000);
        app->Frame(DT);
    }
};

void BM_FieldFrame(benchmark::State& state) {
    Stage stage;
    const int balls = static_cast<int>(state.range(0));
    for (int i = 0; i < balls; ++i) {
        stage.field->SpawnBall(100, 200, i % 4);
        for (int f = 0; f < 10; ++f) stage.app->Frame(DT);
    }
    for (int f = 0; f < 120; ++f) stage.app->Frame(DT);  // all live and bouncing
    for (auto _ : state) stage.app->Frame(DT);
    state.counters["balls"] = static_cast<double>(stage.field->Balls.size());
}
BENCHMARK(BM_FieldFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_ShootDownBigBall(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        stage.field->SpawnBallBoss(1, 3, {0, 1, 0});
        while (!stage.field->Balls.empty()) stage.field->Balls.front()->Bleed(10);
        stage.app->Frame(DT);  // the broken balls leave at the end of the frame
        state.PauseTiming();
        stage.field->ReSet();
        stage.app->Frame(DT);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShootDownBigBall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
