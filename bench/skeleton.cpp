// Skeletons as the game uses them (a cannon-sized rig of 20 bones and 16 slots, looping animation on every
// bone): advancing and posing many per frame, and drawing them into a software-rendered 720 × 1280 frame.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonRenderer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// SLOTS must not exceed BONES, because slot i hangs on bone i; with these values b16 to b19 carry
// no slot.
constexpr int BONES = 20, SLOTS = 16;

// Writes the rig as JSON under a temporary directory and returns that directory for use as the
// asset root. The process id in its name keeps concurrent runs apart, and the caller has to delete
// it.
std::string MakeRig() {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("qv_bench_skeleton_" + std::to_string(::getpid()));
    fs::create_directories(root / "Skeletons");
    std::string bones = R"({ "name": "b0" })", slots, skin, timelines;
    for (int i = 1; i < BONES; ++i) {
        // Parent (i - 1) / 2 makes a binary tree: b1 and b2 hang on b0, b19 on b9. A parent is
        // thus listed before its children.
        bones += R"(, { "name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
                 std::to_string((i - 1) / 2) + R"(", "x": 0.1, "y": 0.05, "rotation": 5 })";
    }
    for (int i = 0; i < BONES; ++i) {
        timelines +=
            (i ? "," : "") + std::string(R"("b)") + std::to_string(i) +
            R"(": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.5, "angle": 30 }, { "time": 1, "angle": 0 } ],
                  "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 0.1, "y": 0 } ] })";
    }
    for (int i = 0; i < SLOTS; ++i) {
        std::string n = "s" + std::to_string(i);
        slots += (i ? "," : "") + std::string(R"({ "name": ")") + n + R"(", "bone": "b)" + std::to_string(i) +
                 R"(", "attachment": "a" })";
        skin += (i ? "," : "") + std::string(R"(")") + n +
                R"(": { "a": { "sprite": "Bench/part", "width": 0.3, "height": 0.3 } })";
    }
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the path is returned.
    std::ofstream(root / "Skeletons" / "rig.json")
        << R"({ "bones": [ )" << bones << R"( ], "slots": [ )" << slots << R"( ], "skins": { "default": { )"
        << skin << R"( } }, "animations": { "fire": { "bones": { )" << timelines << " } } } }";
    return root.string();
}

struct Rigs {
    explicit Rigs(int count, bool headlessRender) {
        if (headlessRender) {
            qv::RenderSystem::CreateHeadless(engine);
            qv::GameObject::Create("camera")->AddComponent<qv::Camera>();
        }
        for (int i = 0; i < count; ++i) {
            auto* go = qv::GameObject::Create("rig");
            // Ten rigs to a row: i = 23 is column 3, row 2, at x = -3 + 1.8 = -1.2 and y = -5 + 2
            // = -3.
            go->GetTransform()->SetPosition({-3 + (i % 10) * 0.6f, -5 + (i / 10) * 1.f, 0});
            go->AddComponent<qv::SkeletonRenderer>(
                qv::SkeletonAnimationDef{.SkeletonName = "rig", .StartingAnimation = "fire"});
        }
    }
    // A destructor body runs before the members are destroyed, so the directory goes while the
    // engine still exists.
    ~Rigs() { std::filesystem::remove_all(root); }
    // Must stay declared before engine: members are initialised in declaration order, and the
    // engine's config reads root.
    std::string root = MakeRig();
    qv::Engine engine{qv::EngineConfig{.assetRoot = root}};
};

// Advancing and posing only (no renderer): the cost every frame pays per skeleton.
void BM_SkeletonAdvance(benchmark::State& state) {
    Rigs rigs(static_cast<int>(state.range(0)), false);
    // The rigs are built before this loop, so loading and set-up are not timed.
    for (auto _ : state) rigs.engine.Frame(1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkeletonAdvance)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

// A whole frame with the software renderer: advance, pose and draw every slot (placeholder sprite).
void BM_SkeletonFrame(benchmark::State& state) {
    Rigs rigs(static_cast<int>(state.range(0)), true);
    for (auto _ : state) rigs.engine.Frame(1.f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Arg(0) times a frame with the camera but no rigs, a baseline to subtract from the other two.
BENCHMARK(BM_SkeletonFrame)->Arg(0)->Arg(20)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
