#pragma once
// A bare play set-up for the weapons: an app on an in-memory store with no scene loaded, a camera, the
// play field, a play controller without cannon templates or backdrops, a shield, the effect controller,
// and a cannon of a chosen id standing on the ground. Frames are one fixed step long (0.02 s), so frame n
// runs fixed step n.
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/app/GameApp.h"
#include "game/content/BallTemplates.h"
#include "game/content/FieldBuilder.h"
#include "game/content/Layers.h"
#include "game/content/WeaponTemplates.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/effects/EffectController.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Canon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qv::test {

class WeaponsFixture : public ::testing::Test {
protected:
    static constexpr float STEP = 0.02f;

    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    TestClock clock{Clock::Ticks(2025, 3, 14, 9, 30)};
    std::unique_ptr<GameApp> app;
    Camera* camera = nullptr;
    FrameGame* field = nullptr;
    PlayController* play = nullptr;
    EffectController* effects = nullptr;
    GameObject* shield = nullptr;
    Transform* canonParent = nullptr;
    Canon* canon = nullptr;

    void SetUp() override {
        GameAppConfig config;
        config.store = store;
        config.clock = &clock;
        config.startLoadingScene = false;
        app = std::make_unique<GameApp>(config);
        SetupPhysicsLayers();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        field = BuildPlayField(nullptr);
        play = GameObject::Create("PlayController")->AddComponent<PlayController>();
        play->FrameGame = field;
        field->PlayController = play;
        shield = GameObject::Create("Shield");
        shield->SetActive(false);
        play->Shield = shield;
        effects = BuildEffectController(nullptr);
        effects->PlayController = play;
        play->EffectController = effects;
        GameObject* parent = GameObject::Create("CanonParent");
        parent->GetTransform()->SetPosition({0, FieldTuning::GROUND_TOP, 0});
        canonParent = parent->GetTransform();
        play->GameStatus = PLAYING;
    }

    /// A fresh app and set-up (for tables that need a clean run per case).
    void Restart() {
        canon = nullptr;
        app.reset();
        SetUp();
    }

    DataGame& Data() { return Preference::Instance().DataGame; }

    /// Creates cannon `id` from its template (Awake scales and resets it) and makes it the play cannon.
    Canon* MakeCanon(int id = 0) {
        GameObject* go = Instantiate(Engine::Current().LoadPrefab(CanonPrefabPath(id)), canonParent);
        canon = go->GetComponent<Canon>();
        play->Canon = canon;
        return canon;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(STEP);
    }
    /// Holds the pointer at a screen point (pixels, origin lower-left) from the next frame on.
    void Hold(Vec2 screen) {
        InputFrame input;
        input.pointerHeld = true;
        input.pointerPosition = screen;
        app->SetInput(input);
    }
    /// Holds the pointer at the screen point over world x (at mid height).
    void HoldAtWorldX(float x) { Hold(camera->WorldToScreenPoint({x, 0})); }
    void Release() { app->SetInput(InputFrame{}); }

    /// Active bullets in the scene.
    std::vector<Bullet*> LiveBullets() const { return Engine::Current().FindObjectsOfType<Bullet>(); }
    const Prefab* BulletPrefab() const { return Engine::Current().LoadPrefab(BULLET_PREFAB); }

    /// A ball of size 0 from the field's template, live (solid, falling) at a world point.
    Ball* MakeBall(Vec2 at, int hearth = 50) {
        GameObject* go =
            Instantiate(Engine::Current().LoadPrefab("Prefabs/Components/Ball"), field->GetTransform());
        Ball* ball = go->GetComponent<Ball>();
        ball->InitBall(field, 0, hearth);
        ball->StartRig();
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        field->Balls.emplace_back(ball);
        return ball;
    }
};

}  // namespace qv::test
