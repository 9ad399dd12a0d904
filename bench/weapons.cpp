// A cannon at FireSpeed 400 (ten bullets every 0.04 s) firing for 60 s of game time at 8 hovering balls
// while the pointer sweeps across the screen: the cost of one frame's logic and physics (no renderer is
// attached), and the bullet pool's size at the end, which must stop growing once warm.
#include "game/effects/VeskPool.h"
#include "tests/game/weapons/WeaponsBed.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;
constexpr int FRAMES = 60 * 60;
/// Frames after which the pool is expected to be warm (every bullet in flight has a pooled object).
constexpr int WARM_FRAMES = 5 * 60;
constexpr int HEARTH = 1000000;

struct Scene : qv::test::WeaponsBed {
    Scene() {
        Build();
        MakeCanon(0);
        VeskPool::Preload(canon->Bullet, field->GetTransform(), PlayController::BULLET_POOL_SIZE);
        // Eight balls hovering in a row over the cannon, with hit points that do not run out in 60 s.
        for (int i = 0; i < 8; ++i) {
            const float x = -3.f + 6.f * static_cast<float>(i) / 7.f;
            MakeBall({x, 1.5f + 0.5f * static_cast<float>(i % 2)}, HEARTH, 1, false);
        }
        app->Frame(DT);
        canon->FireSpeed = 400;
    }

    void Frame(int n) {
        // The finger sweeps from one edge to the other and back every 4 s.
        HoldAtWorldX(3.f * std::sin(static_cast<float>(n) * DT * 2.f * kPi / 4.f));
        app->Frame(DT);
    }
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
        if (ball) damage += HEARTH - static_cast<double>(ball->Hearth);
    state.counters["hits"] = damage / static_cast<double>(scene.canon->FirePower);
    state.counters["objects"] = static_cast<double>(Engine::Current().ObjectCount());
    if (scene.play->GameStatus != PLAYING) state.SkipWithError("the run was lost: a ball reached the cannon");
}
BENCHMARK(BM_CanonFiresSixtySecondsAtEightBalls)->Iterations(FRAMES)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
