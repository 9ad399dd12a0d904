#pragma once
// The weapons' test fixture: the shared bare play set-up, with frames one fixed step long (0.02 s), so
// frame n runs fixed step n.
#include "WeaponsBed.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Preference.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/Bullet.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv::test {

class WeaponsFixture : public ::testing::Test, public WeaponsBed {
protected:
    static constexpr float STEP = 0.02f;

    void SetUp() override { Build(); }
    /// A fresh app and set-up (for tables that need a clean run per case).
    void Restart() { SetUp(); }

    DataGame& Data() { return Preference::Instance().DataGame; }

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
    void Release() { app->SetInput(InputFrame{}); }

    /// Active bullets in the scene.
    std::vector<Bullet*> LiveBullets() const { return Engine::Current().FindObjectsOfType<Bullet>(); }
    const Prefab* BulletPrefab() const { return Engine::Current().LoadPrefab(BULLET_PREFAB); }
};

}  // namespace qv::test
