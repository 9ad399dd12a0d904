// The object pool: names, last-in-first-out reuse, destroyed members skipped, ordinary objects destroyed,
// preloading, the tweens it kills, and pools that live and die with their app.
#include "engine/core/Engine.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/app/GameApp.h"
#include "game/effects/VeskPool.h"

#include <gtest/gtest.h>

#include <memory>

namespace qv::test {
namespace {

// SetUp points every member below at objects of the app it has just built. A test that replaces
// the app must therefore run SetUp again before using them.
class VeskPoolTest : public ::testing::Test {
protected:
    std::unique_ptr<GameApp> app;
    const Prefab* thing = nullptr;
    const Prefab* other = nullptr;
    Transform* parentA = nullptr;
    Transform* parentB = nullptr;

    void SetUp() override {
        GameAppConfig config;
        config.startLoadingScene = false;
        app = std::make_unique<GameApp>(config);
        thing = Engine::Current().RegisterPrefab("Tests/Thing", "Thing", [](GameObject& root) {
            // The root is placed away from the origin, so the tests can tell a restored local
            // placement from one left at zero.
            root.GetTransform()->SetLocalPosition({1, 2, 0});
        });
        other = Engine::Current().RegisterPrefab("Tests/Other", "Other", [](GameObject&) {});
        parentA = GameObject::Create("A")->GetTransform();
        parentB = GameObject::Create("B")->GetTransform();
        // Parent B is off the origin, so local and world positions under it differ.
        parentB->SetPosition({10, 0, 0});
    }
    void Frame() { app->Frame(1.f / 60.f); }
};

TEST_F(VeskPoolTest, NewObjectsAreNumberedPerTemplateInCreationOrder) {
    EXPECT_EQ(VeskPool::Spawn(thing, parentA)->Name(), "Thing (1)");
    EXPECT_EQ(VeskPool::Spawn(thing, parentA)->Name(), "Thing (2)");
    EXPECT_EQ(VeskPool::Spawn(other, parentA)->Name(), "Other (1)");
    // The numbering follows the template and not the parent: an object without a parent takes the
    // next number, 3.
    EXPECT_EQ(VeskPool::Spawn(thing, nullptr)->Name(), "Thing (3)");
    EXPECT_EQ(VeskPool::Spawn(nullptr, parentA), nullptr);
}

TEST_F(VeskPoolTest, ReuseIsLastInFirstOutActiveUnderTheNewParentWithItsLocalPlacement) {
    GameObject* a = VeskPool::Spawn(thing, parentA);
    GameObject* b = VeskPool::Spawn(thing, parentA);
    EXPECT_EQ(a->GetTransform()->Parent(), parentA);
    EXPECT_EQ(a->GetTransform()->LocalPosition(), Vec3(1, 2, 0));
    // The order of these two calls matters: b goes in last, so it must come out first.
    VeskPool::Despawn(a);
    VeskPool::Despawn(b);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(a->GetTransform()->Parent(), parentA);  // left where it was
    EXPECT_EQ(VeskPool::InactiveCount(thing), 2);

    GameObject* first = VeskPool::Spawn(thing, parentB);
    EXPECT_EQ(first, b);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(b->GetTransform()->Parent(), parentB);
    EXPECT_EQ(b->GetTransform()->LocalPosition(), Vec3(1, 2, 0));
    // 10 from the parent plus 1 from the template. A spawn that kept the old world position would
    // give 1 here.
    EXPECT_EQ(b->GetTransform()->Position().x, 11.f);
    EXPECT_EQ(VeskPool::Spawn(thing, parentB), a);
    // Four spawns took place but two of them were reuses, so the count of created objects stays at
    // 2.
    EXPECT_EQ(VeskPool::CreatedCount(thing), 2);
}

TEST_F(VeskPoolTest, DestroyedMembersAreSkipped) {
    GameObject* a = VeskPool::Spawn(thing, parentA);
    GameObject* b = VeskPool::Spawn(thing, parentA);
    GameObject* c = VeskPool::Spawn(thing, parentA);
    VeskPool::Despawn(a);
    VeskPool::Despawn(b);
    VeskPool::Despawn(c);
    // c is on top of the stack, so the next spawn meets it first and has to pass over it to reach
    // b.
    Destroy(c);  // still pending until the end of the frame
    EXPECT_EQ(VeskPool::Spawn(thing, parentA), b);
    Destroy(a);
    Frame();  // gone
    GameObject* fresh = VeskPool::Spawn(thing, parentA);
    // Numbers 1 to 3 went to a, b and c. With b in use and the others destroyed, a fourth object
    // has to be made.
    EXPECT_EQ(fresh->Name(), "Thing (4)");
    EXPECT_EQ(VeskPool::InactiveCount(thing), 0);
}

TEST_F(VeskPoolTest, MembersDestroyedWithTheirParentAreSkipped) {
    GameObject* a = VeskPool::Spawn(thing, parentB);
    VeskPool::Despawn(a);
    // Despawn left a under B, so destroying B takes the pooled object with it.
    Destroy(parentB->GetGameObject());
    Frame();
    EXPECT_EQ(VeskPool::Spawn(thing, parentA)->Name(), "Thing (2)");
}

TEST_F(VeskPoolTest, DespawnOfAnOrdinaryObjectDestroysIt) {
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> plain(GameObject::Create("Plain"));
    VeskPool::Despawn(plain.Get());
    Frame();
    EXPECT_FALSE(plain);
    // A null argument is accepted; the test only needs this call to return.
    VeskPool::Despawn(nullptr);
}

TEST_F(VeskPoolTest, GivingBackTwiceStacksOnce) {
    GameObject* a = VeskPool::Spawn(thing, parentA);
    VeskPool::Despawn(a);
    VeskPool::Despawn(a);
    EXPECT_EQ(VeskPool::InactiveCount(thing), 1);
    EXPECT_EQ(VeskPool::Spawn(thing, parentA), a);
    // Had a been stacked twice, this second spawn would hand out the object that is already in
    // use.
    EXPECT_NE(VeskPool::Spawn(thing, parentA), a);
}

TEST_F(VeskPoolTest, DespawnKillsTheObjectsOwnTweensOnly) {
    GameObject* a = VeskPool::Spawn(thing, parentA);
    float own = 0, onTransform = 0;
    // The two tweens differ in their target: the first belongs to the object, the second to its
    // transform.
    Tween::To(
        a, [&own] { return own; }, [&own](float v) { own = v; }, 1.f, 0.5f);
    Tween::To(
        a->GetTransform(), [&onTransform] { return onTransform; },
        [&onTransform](float v) { onTransform = v; }, 1.f, 0.5f);
    Frame();
    VeskPool::Despawn(a);
    const float frozen = own;
    // 40 frames of 1/60 s make about 0.67 s, longer than the 0.5 s tweens, so a surviving tween
    // has time to finish.
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_FLOAT_EQ(own, frozen);
    EXPECT_FLOAT_EQ(onTransform, 1.f);  // the owner's to kill
}

TEST_F(VeskPoolTest, PreloadLeavesReadyObjectsUnderTheParent) {
    VeskPool::Init();
    EXPECT_EQ(VeskPool::Find(thing), nullptr);  // Init without a template makes no pool
    VeskPool::Init(thing, 10);
    EXPECT_NE(VeskPool::Find(thing), nullptr);
    EXPECT_EQ(VeskPool::CreatedCount(thing), 0);  // Init never creates objects
    VeskPool::Preload(thing, parentB, 5);
    EXPECT_EQ(VeskPool::InactiveCount(thing), 5);
    EXPECT_EQ(VeskPool::CreatedCount(thing), 5);
    for (const Ref<GameObject>& go : VeskPool::Find(thing)->inactive) {
        EXPECT_FALSE(go->ActiveSelf());
        EXPECT_EQ(go->GetTransform()->Parent(), parentB);
    }
    // Five objects already exist, so a request for three adds none, and the new parent makes no
    // difference to the counts.
    VeskPool::Preload(thing, parentA, 3);
    EXPECT_EQ(VeskPool::CreatedCount(thing), 5);
    EXPECT_EQ(VeskPool::InactiveCount(thing), 5);
}

TEST_F(VeskPoolTest, EachAppStartsWithoutPools) {
    VeskPool::Spawn(thing, parentA);
    EXPECT_EQ(VeskPool::CreatedCount(thing), 1);
    // The old app has to go first: the assignment in SetUp would otherwise construct the second
    // app while the first still existed.
    app.reset();
    SetUp();
    EXPECT_EQ(VeskPool::Find(thing), nullptr);
    EXPECT_EQ(VeskPool::Spawn(thing, parentA)->Name(), "Thing (1)");
}

}  // namespace
}  // namespace qv::test
