#pragma once
// A bare play set-up for the weapons, shared by the tests and the benchmark: an app on an in-memory store
// with no scene loaded, a camera, the play field, a play controller without cannon templates or backdrops,
// a shield, the effect controller, and a parent for the cannon on the ground line.
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "game/app/GameApp.h"
#include "game/content/BallTemplates.h"
#include "game/content/FieldBuilder.h"
#include "game/content/Layers.h"
#include "game/content/WeaponTemplates.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/effects/EffectController.h"
#include "game/weapons/Canon.h"

#include <memory>

namespace qv::test {

struct WeaponsBed {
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

    /// Makes the app and the scene; the status is PLAYING.
    void Build() {
        canon = nullptr;
        app.reset();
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

    /// Creates cannon `id` from its template (Awake scales and resets it) and makes it the play cannon.
    Canon* MakeCanon(int id = 0) {
        GameObject* go = Instantiate(Engine::Current().LoadPrefab(CanonPrefabPath(id)), canonParent);
        canon = go->GetComponent<Canon>();
        play->Canon = canon;
        return canon;
    }

    /// A ball of `size` from the field's template, live (solid, falling unless gravity is off) at a world
    /// point and on the field's list.
    Ball* MakeBall(Vec2 at, int hearth = 50, int size = 0, bool gravity = true) {
        GameObject* go =
            Instantiate(Engine::Current().LoadPrefab("Prefabs/Components/Ball"), field->GetTransform());
        Ball* ball = go->GetComponent<Ball>();
        ball->InitBall(field, size, hearth);
        ball->StartRig();
        if (!gravity) ball->Body->SetGravityScale(0);
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        field->Balls.emplace_back(ball);
        return ball;
    }

    /// Holds the pointer at the screen point over world x (at mid height) from the next frame on.
    void HoldAtWorldX(float x) {
        InputFrame input;
        input.pointerHeld = true;
        input.pointerPosition = camera->WorldToScreenPoint({x, 0});
        app->SetInput(input);
    }
};

}  // namespace qv::test
