#pragma once
// The weapons' bare play set-up (see WeaponsBed) with cannon 0, the HUD, an audio service whose sounds are
// recorded, and the scene's two boss templates; frames of 1/60 s, the status PLAYING.
#include "game/weapons/WeaponsBed.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/app/AppContext.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/content/BossTemplates.h"
#include "game/content/HudBuilder.h"
#include "game/core/Coin.h"
#include "game/core/PlayUI.h"
#include "game/core/Preference.h"
#include "game/effects/SpriteSheetEff.h"
#include "game/effects/TextBlood.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/BombBoss.h"
#include "game/weapons/Boss.h"
#include "game/weapons/Boss1.h"
#include "game/weapons/Boss2.h"
#include "game/weapons/BossHit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qv::test {

class BossFixture : public ::testing::Test, public WeaponsBed {
protected:
    static constexpr float DT = 1.f / 60.f;
    PlayUI* ui = nullptr;

    void SetUp() override {
        Build();
        GameObject* audio = GameObject::Create("AudioController");
        AppContext::Get().AudioController = audio->AddComponent<AudioController>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        ui = BuildPlayHud(canvas->GetTransform());
        play->PlayUI = ui;
        MakeCanon(0);
        // Balls the bosses drop bounce into the cannon; tests of a lost run lower this.
        canon->TimeImmortal = 1e6f;
        for (int id = 0; id < BossTuning::BOSS_COUNT; ++id)
            play->BossPrefabs.push_back(Engine::Current().LoadPrefab(BossPrefabPath(id)));
        play->BossFighting = true;
        Frames(1);
        Device().ClearEvents();
    }

    DataGame& Data() { return Preference::Instance().DataGame; }
    RecordingAudioDevice& Device() { return *app->GetEngine().GetSystem<AudioSystem>()->Recording(); }
    /// Times a sound was asked for since the last ClearEvents.
    int Played(const char* clip) {
        int n = 0;
        for (auto& e : Device().Events()) n += e.kind == AudioEvent::Kind::Play && e.clip == clip;
        return n;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame(DT);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.f + 0.5f)); }

    /// The boss of level `level` as the play field brings it in (it has not landed yet).
    Boss* Create(int level) {
        Data().CurrentLevel = level;
        field->CreateBoss();
        return field->Boss.Get();
    }
    /// The boss of level `level`, landed and moving.
    Boss* Landed(int level) {
        Boss* boss = Create(level);
        Seconds(1.05f);
        return boss;
    }

    static std::string Animation(Boss* boss) { return boss->Skeleton->GetAnimationState().CurrentName(0); }
    template <class T>
    static size_t Live() {
        size_t n = 0;
        for (T* t : Engine::Current().FindObjectsOfType<T>())
            if (!t->GetGameObject()->IsDestroying()) ++n;
        return n;
    }
    size_t LiveBalls() const {
        return static_cast<size_t>(std::count_if(field->Balls.begin(), field->Balls.end(),
                                                 [](const Ref<Ball>& b) { return b.Live() != nullptr; }));
    }
    std::vector<BombBoss*> Bombs() const {
        std::vector<BombBoss*> out;
        for (const Ref<BaseController>& b : field->BombBosss)
            if (auto* bomb = dynamic_cast<BombBoss*>(b.Get())) out.push_back(bomb);
        return out;
    }
};

}  // namespace qv::test
