// The cannon add-ons firing for 60 s of game time at 8 hovering balls while the pointer sweeps across the
// screen: the rocket launcher (a pair every 1.67 s, each rocket trailing ~20 puffs a second) and the laser
// (two sweeping beams with a ray cast each per frame). Reports the frame cost of logic and physics (no
// renderer attached) and, for rockets, the rocket and puff pools' sizes, which must stop growing once warm.
#include "game/content/AddonTemplates.h"
#include "game/effects/VeskPool.h"
#include "tests/game/weapons/WeaponsBed.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;
constexpr int FRAMES = 60 * 60;
constexpr int WARM_FRAMES = 10 * 60;
constexpr int HEARTH = 1000000;

struct Scene : qv::test::WeaponsBed {
    explicit Scene(int canonId) {
        Build();
        MakeCanon(canonId);
        for (int i = 0; i < 8; ++i) {
            const float x = -3.f + 6.f * static_cast<float>(i) / 7.f;
            MakeBall({x, 1.5f + 0.5f * static_cast<float>(i % 2)}, HEARTH, 1, false);
        }
        canon->FireSpeed = 40;
    }
    void Frame(int n) {
        HoldAtWorldX(3.f * std::sin(static_cast<float>(n) * DT * 2.f * kPi / 4.f));
        app->Frame(DT);
    }
    double Damage() const {
        double damage = 0;
        for (const Ref<Ball>& ball : field->Balls)
            if (ball) damage += HEARTH - static_cast<double>(ball->Hearth);
        return damage;
    }
};

int PoolSize() {
    const Engine& e = Engine::Current();
    return VeskPool::CreatedCount(e.LoadPrefab(ROCKET_PREFAB)) +
           VeskPool::CreatedCount(e.LoadPrefab(SMOKE_1_PREFAB)) +
           VeskPool::CreatedCount(e.LoadPrefab(SMOKE_2_PREFAB));
}

void BM_RocketsSixtySecondsAtEightBalls(benchmark::State& state) {
    Scene scene(9);
    int frame = 0, warm = 0;
    for (auto _ : state) {
        scene.Frame(frame++);
        if (frame == WARM_FRAMES) warm = PoolSize();
    }
    state.counters["rocket_and_puff_pool"] = PoolSize();
    state.counters["pool_growth_after_warm"] = PoolSize() - warm;
    state.counters["damage"] = scene.Damage();
    state.counters["objects"] = static_cast<double>(Engine::Current().ObjectCount());
    if (scene.play->GameStatus != PLAYING) state.SkipWithError("the run was lost");
}
BENCHMARK(BM_RocketsSixtySecondsAtEightBalls)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

void BM_LaserSixtySecondsAtEightBalls(benchmark::State& state) {
    Scene scene(7);
    int frame = 0;
    for (auto _ : state) scene.Frame(frame++);
    state.counters["damage"] = scene.Damage();
    state.counters["objects"] = static_cast<double>(Engine::Current().ObjectCount());
    if (scene.play->GameStatus != PLAYING) state.SkipWithError("the run was lost");
}
BENCHMARK(BM_LaserSixtySecondsAtEightBalls)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
