#pragma once
// A bare play set-up for the spawners: the app (see AppFixture) with no scene loaded, a camera, the play
// field and a play controller without cannon or backdrops, and both spawners wired to it.
#include "engine/render/Camera.h"
#include "game/app/AppFixture.h"
#include "game/content/FieldBuilder.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/EndlessSpawnBall.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"

namespace qv::test {

class SpawnerFixture : public AppFixture {
protected:
    FrameGame* field = nullptr;
    PlayController* play = nullptr;
    BallsManager* generator = nullptr;
    EndlessSpawnBall* survival = nullptr;

    void SetUp() override {
        GameAppConfig config;
        config.startLoadingScene = false;
        StartApp(config);
        GameObject* camera = GameObject::Create("Main Camera");
        camera->GetTransform()->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        field = BuildPlayField(nullptr);
        play = GameObject::Create("PlayController")->AddComponent<PlayController>();
        generator = GameObject::Create("BallsManager")->AddComponent<BallsManager>();
        survival = GameObject::Create("EndlessSpawnBall")->AddComponent<EndlessSpawnBall>();
        play->FrameGame = field;
        play->BallsManager = generator;
        play->EndlessSpawnBall = survival;
        field->PlayController = play;
        generator->PlayController = play;
        survival->PlayController = play;
        play->GameStatus = PLAYING;
    }

    DataGame& Data() { return Preference::Instance().DataGame; }
    int BallCount() const { return static_cast<int>(field->Balls.size()); }
    /// Puts n level-mode balls on the field straight through the field.
    void FillField(int n) {
        for (int i = 0; i < n; ++i) field->SpawnBall(1, 2, 0);
    }
    /// Takes the newest ball off the field.
    void RemoveOneBall() {
        Ball* ball = field->Balls.back().Get();
        field->Balls.pop_back();
        if (ball) Destroy(ball->GetGameObject());
    }
    Ball* NewestBall() const { return field->Balls.empty() ? nullptr : field->Balls.back().Get(); }
};

}  // namespace qv::test
