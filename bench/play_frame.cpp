// One simulated frame of a run on the play stage (no drawing): the cannon firing at a held pointer, a
// full field of eight level balls, bullets, splits, coins and the routines of both spawners. The budget is
// the 16.7 ms of a 60 fps frame, of which the simulation should take a small part.
#include "engine/core/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "game/app/GameApp.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/weapons/Canon.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {
using namespace qv;

constexpr float DT = 1.f / 60.f;

struct PlayStage {
    // 30 bullets per second at the base fire power, unless a record's upgrades are asked for.
    explicit PlayStage(bool survival, int fireSpeed = 30, float firePower = 1) {
        GameAppConfig config;
        config.store = std::make_shared<MemoryPreferenceStore>();
        app = std::make_unique<GameApp>(config);
        for (int i = 0; i < 240 && !play; ++i) {
            app->Frame(DT);
            ScreenManager* screens = GameController::ScreenManager();
            if (screens && !ScreenManager::isLoadScreen()) play = screens->PlayController.Get();
        }
        DataGame& data = Preference::Instance().DataGame;
        data.CurrentLevel = 12;  // 8 entries of strong balls: the field stays full
        data.FireSpeed = fireSpeed;
        data.FirePower = firePower;
        play->SurvivalMode = survival;
        Restart();
    }
    void Restart() {
        if (play->GameStatus != START) play->ContinueGameOver();
        play->StartGame();
        play->Canon.Get()->TimeImmortal = 1e9f;  // the run is never lost while measured
    }
    /// One frame with the pointer sweeping the field.
    void Frame() {
        InputFrame in;
        in.pointerHeld = true;
        in.pointerPosition = {360 + 250 * std::sin(static_cast<float>(frame++) * 0.03f), 300};
        app->SetInput(in);
        app->Frame(DT);
    }
    std::unique_ptr<GameApp> app;
    PlayController* play = nullptr;
    long frame = 0;
};

void RunFrames(benchmark::State& state, bool survival, int fireSpeed = 30, float firePower = 1) {
    PlayStage stage(survival, fireSpeed, firePower);
    for (int i = 0; i < 60 * 20; ++i) stage.Frame();  // fill the field
    size_t balls = 0;
    long frames = 0;
    for (auto _ : state) {
        stage.Frame();
        balls += stage.play->FrameGame->Balls.size();
        ++frames;
        if (stage.play->GameStatus != PLAYING) {
            state.PauseTiming();
            stage.Restart();
            state.ResumeTiming();
        }
    }
    state.counters["balls"] = frames ? static_cast<double>(balls) / static_cast<double>(frames) : 0.0;
}

void BM_LevelRunFrame(benchmark::State& state) { RunFrames(state, false); }
BENCHMARK(BM_LevelRunFrame)->Unit(benchmark::kMicrosecond);

void BM_SurvivalRunFrame(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_SurvivalRunFrame)->Unit(benchmark::kMicrosecond);

// The strongest upgrades a 32-bit balance can buy: five bullets a volley, every fixed step.
void BM_LevelRunFrameTopUpgrades(benchmark::State& state) {
    RunFrames(state, false, DataGame::MAX_FIRE_SPEED, DataGame::MAX_FIRE_POWER);
}
BENCHMARK(BM_LevelRunFrameTopUpgrades)->Unit(benchmark::kMicrosecond);

void BM_SurvivalRunFrameTopUpgrades(benchmark::State& state) {
    RunFrames(state, true, DataGame::MAX_FIRE_SPEED, DataGame::MAX_FIRE_POWER);
}
BENCHMARK(BM_SurvivalRunFrameTopUpgrades)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
