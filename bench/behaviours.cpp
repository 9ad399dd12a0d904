// Cost of the frame loop per behaviour: 10,000 behaviours with a trivial Update and FixedUpdate.
#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : qv::Behaviour {
    float angle = 0;
    void Update() override { angle += 1.0f; }
    void FixedUpdate() override { angle -= 0.5f; }
};

void BM_FramePerBehaviour(benchmark::State& state) {
    qv::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) qv::GameObject::Create("spinner")->AddComponent<Spinner>();
    engine.Frame(1 / 60.f);
    for (auto _ : state) engine.Frame(1 / 60.f);  // about 0.83 fixed steps per frame on average
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerBehaviour)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
