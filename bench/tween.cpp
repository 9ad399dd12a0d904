// Cost of advancing running tweens once per frame, reported as time per tween.
#include "engine/tween/Tween.h"
#include "engine/core/Engine.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenSystem.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace qv;

constexpr float FRAME = 1 / 60.f;

// Endless yo-yo tweens so the population stays constant however long the benchmark runs.
template <class MakeTween>
void RunFrames(benchmark::State& state, MakeTween make) {
    const int count = static_cast<int>(state.range(0));
    Engine engine;
    std::vector<GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        objects.push_back(GameObject::Create("t"));
        make(objects.back()->GetTransform(), i).SetLoops(-1, LoopType::Yoyo);
    }
    TweenSystem& tweens = TweenSystem::Get();
    tweens.Update(FRAME);  // start values taken outside the measurement
    for (auto _ : state) tweens.Update(FRAME);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["live"] = static_cast<double>(tweens.LiveCount());
}

void LocalMove(benchmark::State& state) {
    RunFrames(state, [](Transform* t, int i) {
        return TweenLocalMove(t, {i * 0.01f, 3, 0}, 1.f + (i % 7) * 0.1f);
    });
}

void LocalMoveX(benchmark::State& state) {
    RunFrames(state,
              [](Transform* t, int i) { return TweenLocalMoveX(t, i * 0.01f, 0.5f + (i % 5) * 0.1f); });
}

void ScaleOutBack(benchmark::State& state) {
    RunFrames(state, [](Transform* t, int) { return TweenScale(t, 1.2f, 0.3f).SetEase(Ease::OutBack); });
}

// A lambda getter/setter pair through the generic To: the path other modules build on.
void GenericFloat(benchmark::State& state) {
    RunFrames(state, [](Transform* t, int i) {
        return Tween::To(
            t, [t] { return t->LocalRotation(); }, [t](float v) { t->SetLocalRotation(v); }, 360.f,
            2.f + (i % 3));
    });
}

// The same with an update callback on every tween (a std::function call per step).
void WithUpdateCallback(benchmark::State& state) {
    static int calls = 0;
    RunFrames(state, [](Transform* t, int) { return TweenLocalMoveY(t, 2, 1.f).OnUpdate([] { ++calls; }); });
    benchmark::DoNotOptimize(calls);
}

BENCHMARK(LocalMove)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocalMoveX)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScaleOutBack)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GenericFloat)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WithUpdateCallback)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
