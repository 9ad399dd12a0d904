// A run is a pure function of its seed and its input: replay the autoplayer and compare state hashes.
#include "engine/platform/Clock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "game/AutoplayedGame.h"
#include "game/app/Autoplayer.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/GameStateReport.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv {
namespace {

struct RunHashes {
    std::vector<uint64_t> hashes;  // every 100th frame
    GameStateReport last;
};

/// Called once, at the first frame the play stage is open, to set the run up.
using Setup = void (*)(PlayController&);

RunHashes Play(uint64_t seed, long frames, Setup setup = nullptr) {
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
        if (setup) {
            ScreenManager* screens = GameController::ScreenManager();
            PlayController* play =
                screens && !ScreenManager::isLoadScreen() ? screens->PlayController.Get() : nullptr;
            if (play) {
                setup(*play);
                setup = nullptr;
            }
        }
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

// The laser cannon's beams trace the balls' layer between steps, several times a frame, while bullets come
// and go: what those queries bring up to date early must leave the run as it was.
constexpr const char* GOLDEN_LASER =
    R"({"frames":1500,"status":"PLAYING","level":0,"coins":994,"survival":true,"hash":"e1245faea661d197"})";

TEST(Determinism, GoldenLaserCannonSurvival) {
    constexpr int LASER_CANON = 7;
    RunHashes r = Play(11, 1500, [](PlayController& play) {
        DataGame& data = Preference::Instance().DataGame;
        data.FireSpeed = 400;
        data.FirePower = 10;
        data.CannonStatuses.at(LASER_CANON).IsOpen = true;
        play.SurvivalMode = true;
        play.SetCanon(LASER_CANON);
        play.StartGame();
    });
    EXPECT_EQ(r.last.ToJson(), GOLDEN_LASER);
}

}  // namespace
}  // namespace qv
