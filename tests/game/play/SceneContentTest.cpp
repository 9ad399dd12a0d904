// The Play scene's own content: the backdrop templates and the physics layer matrix.
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/app/GameApp.h"
#include "game/content/Backdrops.h"
#include "game/content/Layers.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

// Checks the Play scene's fixed content without playing: the scale that makes a backdrop cover the
// view, the eight backdrop templates, and which physics layers collide. The scale test is plain
// arithmetic; the other two build a GameApp first, from this config with a store in memory and no
// loading scene, and keep it alive while they read templates or layers.
GameAppConfig Bare() {
    GameAppConfig config;
    config.store = std::make_shared<MemoryPreferenceStore>();
    config.startLoadingScene = false;
    return config;
}

TEST(Backdrops, CoverTheViewFromThreeByFourToNineByTwentyOne) {
    const float s = BackdropCoverScale(10.24f, 12.8f);  // the baked pictures
    for (float aspect : {3.f / 4.f, 9.f / 16.f, 9.f / 21.f}) {
        // The view is 6.4 units high each way from the centre, the same as the picture's own half
        // height, so any margin needs a scale above 1. Width is less tight: at 3:4 the view's half
        // is 4.8 against 5.12.
        const float halfWidth = 6.4f * aspect, halfHeight = 6.4f;
        EXPECT_GE(10.24f * s / 2, halfWidth + BackdropTuning::EDGE_MARGIN) << aspect;
        EXPECT_GE(12.8f * s / 2, halfHeight + BackdropTuning::EDGE_MARGIN) << aspect;
    }
    EXPECT_LT(s, 1.1f) << "no more enlargement than the margin needs";
    // A picture with no width gets scale 1 instead of a division by zero.
    EXPECT_EQ(BackdropCoverScale(0, 12.8f), 1.f);
}

TEST(Backdrops, EightTemplatesBehindEverythingWithSnowRoomOnTheWinterOnes) {
    GameApp app(Bare());
    for (int id = 0; id < BackdropTuning::BACKDROP_COUNT; ++id) {
        GameObject* go = Instantiate(app.GetEngine().LoadPrefab(BackdropPrefabPath(id)));
        ASSERT_NE(go, nullptr) << id;
        EXPECT_EQ(go->GetTransform()->LocalScale(), (Vec3{1, 1, 1})) << "the root stays unscaled";
        auto* picture = go->GetComponentInChildren<SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->GetSprite(), Sprites::Find(BackdropSpritePath(id))) << id;
        EXPECT_EQ(picture->SortingOrder(), BackdropTuning::SORTING_ORDER);
        const Rect bounds = picture->Bounds();
        EXPECT_GE(bounds.width, BackdropTuning::VIEW_WIDTH) << id;
        EXPECT_GE(bounds.height, BackdropTuning::VIEW_HEIGHT) << id;
        auto* snow = go->GetComponentInChildren<Canvas>();
        // Compared both ways: the two winter backdrops must have a canvas and the other six must
        // not.
        EXPECT_EQ(snow != nullptr, id == 6 || id == 7) << id;
        if (snow) {
            EXPECT_LT(snow->SortingOrder(), 0) << "under the game's canvas";
            EXPECT_EQ(snow->GetTransform()->ChildCount(), 1u);
        }
    }
}

TEST(PhysicsLayers, WhoTouchesWhom) {
    GameApp app(Bare());
    SetupPhysicsLayers();
    EXPECT_EQ(Physics2D::NameToLayer("Ball"), Layers::BALL);
    using namespace Layers;
    struct Case {
        int a, b;
        bool touch;
    };
    // Bullets hit balls and the boss but pass through walls and ground, and balls pass through
    // each other and through coins.
    const Case cases[] = {
        {BALL, GROUND, true},   {BALL, WALL, true},       {BALL, CANON, true},      {BALL, BULLET, true},
        {BALL, BALL, false},    {BALL, COIN, false},      {BALL, BOSS, false},      {COIN, GROUND, true},
        {COIN, WALL, true},     {COIN, CANON, true},      {COIN, COIN, false},      {COIN, BULLET, false},
        {BOMB, CANON, true},    {BOMB, GROUND, true},     {BOMB, BULLET, false},    {BOMB, WALL, false},
        {BOSS, BULLET, true},   {BULLET, WALL, false},    {BULLET, GROUND, false},  {CANON, GROUND, false},
        {PREVIEW, BALL, false}, {PREVIEW, BULLET, false}, {PREVIEW, PREVIEW, true},
    };
    for (const Case& c : cases) {
        // The engine stores which pairs to ignore, hence the negation. Each pair is asked in both
        // orders, since the answer must not depend on which layer comes first.
        EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(c.a, c.b), c.touch) << c.a << " / " << c.b;
        EXPECT_EQ(!Physics2D::GetIgnoreLayerCollision(c.b, c.a), c.touch) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace qv::test
