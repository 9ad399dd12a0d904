// A cannon at FireSpeed 400 (ten bullets every 0.04 s) firing for 60 s of game time at 8 hovering balls
// while the pointer sweeps across the screen: the cost of one frame's logic and physics (no renderer is
// attached), and the bullet pool's size at the end, which must stop growing once warm.
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/content/FieldBuilder.h"
#include "game/content/Layers.h"
#include "game/content/WeaponTemplates.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/effects/EffectController.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/Canon.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;
constexpr int FRAMES = 60 * 60;
/// Frames after which the pool is expected to be warm (every bullet in flight has a pooled object).
constexpr int WARM_FRAMES = 5 * 60;

struct Scene {
    Scene() {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        config.startLoadingScene = false;
        app = std::make_unique<GameApp>(config);
        SetupPhysicsLayers();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        field = BuildPlayField(nullptr);
        play = GameObject::Create("PlayController")->AddComponent<PlayController>();
        play->FrameGame = field;
        field->PlayController = play;
        EffectController* effects = BuildEffectController(nullptr);
        effects->PlayController = play;
        play->EffectController = effects;
        GameObject* parent = GameObject::Create("CanonParent");
        parent->GetTransform()->SetPosition({0, -4.6f, 0});
        GameObject* go =
            Instantiate(Engine::Current().LoadPrefab(CanonPrefabPath(0)), parent->GetTransform());
        canon = go->GetComponent<Canon>();
        play->Canon = canon;
        VeskPool::Preload(canon->Bullet, field->GetTransform(), PlayController::BULLET_POOL_SIZE);
        // Eight balls hovering in a row over the cannon, with hit points that never run out.
        for (int i = 0; i < 8; ++i) {
            GameObject* b =
                Instantiate(Engine::Current().LoadPrefab("Prefabs/Components/Ball"), field->GetTransform());
            Ball* ball = b->GetComponent<Ball>();
            ball->InitBall(field, 1, 1000000);
            ball->StartRig();
            ball->Body->SetGravityScale(0);
            b->GetTransform()->SetPosition(
                {-3.f + 6.f * static_cast<float>(i) / 7.f, 1.5f + 0.5f * static_cast<float>(i % 2), 0});
            field->Balls.emplace_back(ball);
        }
        play->GameStatus = PLAYING;
        app->Frame(DT);
        canon->FireSpeed = 400;
    }

    void Frame(int n) {
        // The finger sweeps from one edge to the other and back every 4 s.
        const float x = 3.f * std::sin(static_cast<float>(n) * DT * 2.f * kPi / 4.f);
        InputFrame input;
        input.pointerHeld = true;
        input.pointerPosition = camera->WorldToScreenPoint({x, 0});
        app->SetInput(input);
        app->Frame(DT);
    }

    std::unique_ptr<GameApp> app;
    Camera* camera = nullptr;
    FrameGame* field = nullptr;
    PlayController* play = nullptr;
    Canon* canon = nullptr;
};

void BM_CanonFiresSixtySecondsAtEightBalls(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    int createdWhenWarm = 0;
    for (auto _ : state) {
        scene.Frame(frame++);
        if (frame == WARM_FRAMES) createdWhenWarm = VeskPool::CreatedCount(scene.canon->Bullet);
    }
    const int created = VeskPool::CreatedCount(scene.canon->Bullet);
    state.counters["pool_size"] = created;
    state.counters["pool_growth_after_warm"] = created - createdWhenWarm;
    state.counters["pool_inactive"] = VeskPool::InactiveCount(scene.canon->Bullet);
    double damage = 0;
    for (const Ref<Ball>& ball : scene.field->Balls)
        if (ball) damage += 1e6 - static_cast<double>(ball->Hearth);
    state.counters["hits"] = damage / static_cast<double>(scene.canon->FirePower);
    state.counters["objects"] = static_cast<double>(Engine::Current().ObjectCount());
    if (scene.play->GameStatus != PLAYING) state.SkipWithError("the run was lost: a ball reached the cannon");
}
BENCHMARK(BM_CanonFiresSixtySecondsAtEightBalls)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
