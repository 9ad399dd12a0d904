// A run is a pure function of its seed and its input: replay the autoplayer and compare state hashes.
#include "engine/platform/Clock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayedGame.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"
#include "game/app/GameStateReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv {
namespace {

struct RunHashes {
    std::vector<uint64_t> hashes;  // every 100th frame
    GameStateReport last;
};

RunHashes Play(uint64_t seed, long frames) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    TestClock clock;
    clock.Set(2026, 12, 23, 10, 0, 0);
    GameAppConfig cfg;
    cfg.seed = seed;
    cfg.headless = true;
    cfg.store = store;
    cfg.clock = &clock;
    test::AutoplayedGame game(cfg);
    RenderSystem::CreateHeadless(game.App().GetEngine())->SetDrawEveryFrame(false);
    RunHashes run;
    for (long f = 1; f <= frames; ++f) {
        game.Frame();
        if (f % 100 == 0) run.hashes.push_back(GameStateHash());
    }
    run.last = CaptureGameState(frames);
    return run;
}

TEST(Determinism, TwoAutoplayRunsWithOneSeedMatchEveryHundredFrames) {
    RunHashes a = Play(2024, 3000);
    RunHashes b = Play(2024, 3000);
    ASSERT_EQ(a.hashes.size(), 30u);
    for (size_t i = 0; i < a.hashes.size(); ++i)
        ASSERT_EQ(a.hashes[i], b.hashes[i]) << "runs part at frame " << (i + 1) * 100;
    EXPECT_NE(a.last.status, "LOADING") << "the run must reach the play stage";
    EXPECT_GT(a.hashes.front(), 0u);
    EXPECT_NE(a.hashes.front(), a.hashes.back()) << "the game must move";
    RunHashes other = Play(2025, 3000);
    EXPECT_NE(other.hashes.back(), a.hashes.back()) << "another seed, another run";
}

// The golden run. Changing it means the game's behaviour changed: do so deliberately, and say why in the
// commit that updates the value.
constexpr const char* GOLDEN =
    R"({"frames":1200,"status":"START","level":1,"coins":167,"survival":false,"hash":"ab668adbc17fd5ec"})";

TEST(Determinism, GoldenScenario) {
    RunHashes r = Play(7, 1200);
    EXPECT_EQ(r.last.ToJson(), GOLDEN);
}

}  // namespace
}  // namespace qv
