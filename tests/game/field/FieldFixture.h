/*
 * Wires a small game together by hand for each test and gives the tests short ways to step it and
 * read it back. SetUp runs Start, which drops the previous app, builds a new one and connects
 * field, controller, balls manager, effects and HUD to each other; a test may call Start again for
 * another screen size. The usual course of a test is to act on the field, step it with Frames
 * where time must pass, and then read the balls, the recorded sounds and vibrations, or the
 * record.
 */
#pragma once
// A play field on a 720 × 1280 screen with its camera, HUD and a play controller that only holds the run's
// state (its object stays inactive, so it runs nothing of its own), on an in-memory record.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/app/AppContext.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameApp.h"
#include "game/content/BallTemplates.h"
#include "game/content/FieldBuilder.h"
#include "game/content/HudBuilder.h"
#include "game/content/Layers.h"
#include "game/content/WeaponTemplates.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/Coin.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/core/Preference.h"
#include "game/effects/EffectController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qv::test {

class FieldFixture : public ::testing::Test {
protected:
    static constexpr float DT = 1.f / 60.f;

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    // The app gets the addresses of the clock and the haptics, so both are declared before it:
    // members are destroyed in reverse order, which takes the app down first.
    TestClock clock{Clock::Ticks(2025, 3, 14, 9, 30)};
    RecordingHaptics haptics;
    std::unique_ptr<GameApp> app;
    // These pointers refer to objects of the current app. Start sets them anew, so a copy a test
    // took before calling Start again must not be used afterwards.
    FrameGame* field = nullptr;
    PlayController* pc = nullptr;
    BallsManager* balls = nullptr;
    PlayUI* ui = nullptr;
    EffectController* effects = nullptr;

    void SetUp() override { Start(720, 1280); }

    void Start(int width, int height) {
        // The old app has to go first: a plain assignment of the new one would construct it while
        // the old one still existed.
        app.reset();
        GameAppConfig config;
        config.store = store;
        config.clock = &clock;
        config.haptics = &haptics;
        config.screenWidth = width;
        config.screenHeight = height;
        config.startLoadingScene = false;
        app = std::make_unique<GameApp>(config);
        if (!Engine::Current().LoadPrefab(DATA_RESOURCES::PREFAB::BALL)) RegisterBallTemplates();
        SetupPhysicsLayers();

        GameObject* audio = GameObject::Create("AudioController");
        AppContext::Get().AudioController = audio->AddComponent<AudioController>();

        GameObject* camera = GameObject::Create("Camera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();

        field = BuildPlayField(nullptr);
        GameObject* holder = GameObject::Create("PlayController");
        holder->SetActive(false);
        pc = holder->AddComponent<PlayController>();
        GameObject* managerObject = GameObject::Create("BallsManager");
        // The manager is inactive like the controller, so tests release balls themselves and move
        // CurrentBallIndex by hand.
        managerObject->SetActive(false);
        balls = managerObject->AddComponent<BallsManager>();
        pc->BallsManager = balls;
        pc->FrameGame = field;
        pc->GameStatus = PLAYING;
        field->PlayController = pc;
        AppContext::Get().PanelPlayController = pc;  // what the panels find as the scene's play controller

        effects = BuildEffectController(nullptr);
        effects->PlayController = pc;
        pc->EffectController = effects;

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        ui = BuildPlayHud(canvas->GetTransform());
        pc->PlayUI = ui;

        // A level in the middle of its releases: no split ends it.
        balls->NumberOfBallToSpawn = 6;
        balls->CurrentBallIndex = 1;
        // The counter is reached through the class, not through this manager, so each Start sets
        // it back to zero.
        BallsManager::CurrentBall() = 0;
        // One frame runs before the logs are emptied, so sounds and vibrations from the setup do
        // not show up in what a test counts.
        app->Frame(DT);
        Device().ClearEvents();
        haptics.Clear();
    }

    void TearDown() override { app.reset(); }

    DataGame& Record() { return Preference::Instance().DataGame; }
    RecordingAudioDevice& Device() { return *app->GetEngine().GetSystem<AudioSystem>()->Recording(); }
    std::vector<std::string> Played() {
        std::vector<std::string> out;
        for (auto& e : Device().Events())
            if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
        return out;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(DT);
    }

    /// A live ball (no entry slide) of a size and hit points at a world point, as the boss throws them.
    Ball* LiveBall(int size, int hearth, Vec3 at = {0, 0, 0}) {
        // SpawnBallBoss takes hit points before size, the reverse of this helper's order. It
        // appends to Balls, so the new ball is the last one.
        field->SpawnBallBoss(hearth, size, at);
        return field->Balls.back().Get();
    }

    /// Live effect objects of a kind under the effect controller.
    template <class T>
    size_t EffectCount() const {
        size_t n = 0;
        for (T* e : Engine::Current().FindObjectsOfType<T>())
            if (!e->GetGameObject()->IsDestroying()) ++n;
        return n;
    }

    // The result is a separate list of the balls that still resolve, so a test can destroy them or
    // clear field->Balls while walking it.
    std::vector<Ball*> FieldBalls() const {
        std::vector<Ball*> out;
        for (const Ref<Ball>& b : field->Balls)
            if (Ball* ball = b.Get()) out.push_back(ball);
        return out;
    }
};

}  // namespace qv::test
