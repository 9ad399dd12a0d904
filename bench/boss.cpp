// A boss fight at full tilt: the eye-and-bombs boss with hit points that last, a cannon at FireSpeed 400
// under it for 60 s of game time (every hit bleeds, flashes the eye and counts towards damage numbers),
// with its dropped balls and bombs. The cost of one frame's logic and physics (no renderer is attached),
// the objects alive at the end and the bombs the pool had to make.
#include "game/weapons/Boss.h"
#include "game/content/BossTemplates.h"
#include "game/effects/VeskPool.h"
#include "tests/game/weapons/WeaponsBed.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;
constexpr int FRAMES = 60 * 60;
constexpr float HEARTH = 1e7f;

struct Scene : qv::test::WeaponsBed {
    Boss* boss = nullptr;

    Scene() {
        Build();
        MakeCanon(0);
        canon->TimeImmortal = 1e9f;  // balls and bombs that reach it do not end the run
        VeskPool::Preload(canon->Bullet, field->GetTransform(), PlayController::BULLET_POOL_SIZE);
        for (int id = 0; id < BossTuning::BOSS_COUNT; ++id)
            play->BossPrefabs.push_back(Engine::Current().LoadPrefab(BossPrefabPath(id)));
        play->BossFighting = true;
        Preference::Instance().DataGame.CurrentLevel = 14;
        field->CreateBoss();
        boss = field->Boss.Get();
        boss->SetOrigilHearth(HEARTH);
        app->Frame(DT);
        canon->FireSpeed = 400;
    }

    void Frame() {
        if (boss) HoldAtWorldX(boss->GetTransform()->Position().x);
        app->Frame(DT);
    }
};

void BM_BossFightSixtySeconds(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) scene.Frame();
    state.counters["boss_damage"] = static_cast<double>(HEARTH - scene.boss->Hearth);
    state.counters["objects"] = static_cast<double>(Engine::Current().ObjectCount());
    state.counters["bombs_made"] = VeskPool::CreatedCount(Engine::Current().LoadPrefab(BOMB_BOSS_PREFAB));
    if (scene.play->GameStatus != PLAYING) state.SkipWithError("the fight left PLAYING");
}
BENCHMARK(BM_BossFightSixtySeconds)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
