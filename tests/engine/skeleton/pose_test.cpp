/*
 * Checks how skeleton data is loaded and how bones and slots are posed from it. JSON becomes
 * shared SkeletonData, a Skeleton builds its bones and slots from that, and bone positions are
 * read first relative to the skeleton and then in the world, through the transform of the object
 * it follows. Damaged input must still yield a usable, possibly empty, skeleton. The last test
 * adds a renderer to show how a rotation set by game code ranks against the animation.
 */
#include "engine/core/GameObject.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "skeleton_test_support.h"

namespace qv::test {
namespace {

void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

// The two "dup" slots differ in bone and attachment so that tests can tell which one a lookup
// returned.
const char* CHAIN = R"({ "name": "chain",
  "bones": [ { "name": "root", "parent": null, "x": 1, "y": 0, "rotation": 90 },
             { "name": "arm", "parent": "root", "x": 2, "y": 0, "rotation": 0, "scaleX": 2, "scaleY": 2 },
             { "name": "hand", "parent": "arm", "x": 1, "y": 0, "rotation": -90, "scaleX": 1, "scaleY": 0.5 } ],
  "slots": [ { "name": "Wheel_L", "bone": "arm", "attachment": "w", "color": "FF000080" },
             { "name": "dup", "bone": "arm", "attachment": null },
             { "name": "Wheel_R", "bone": "hand" },
             { "name": "dup", "bone": "hand", "attachment": "w" } ],
  "skins": { "default": { "Wheel_L": { "w": { "sprite": "Images/W", "width": 0.3, "height": 0.3 } },
                          "dup": { "w": { "sprite": "Images/D", "width": 1, "height": 1 } } } },
  "animations": { "idle": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 } ] } } } },
  "meta": { "collider": { "x": 0, "y": 0.45, "w": 1.0, "h": 0.9 }, "eye": "m2_eye" } })";

using Pose = SkeletonTest;

TEST_F(Pose, BoneWorldTransformsFollowTheChainAndTheObject) {
    qv::Skeleton sk(Skeleton("chain", CHAIN));
    Bone* arm = sk.FindBone("arm");
    Bone* hand = sk.FindBone("hand");
    ASSERT_TRUE(arm && hand);
    // root turns the arm's offset (2,0) to (0,2); the arm's scale 2 doubles the hand's offset.
    ExpectNear(arm->SkeletonPosition(), {1, 2}, "arm");
    ExpectNear(hand->SkeletonPosition(), {1, 4}, "hand");
    EXPECT_NEAR(arm->SkeletonRotation(), 90, 1e-3f);
    EXPECT_NEAR(hand->SkeletonRotation(), 0, 1e-3f);
    // Scales multiply down the chain: 2 * 1 across and 2 * 0.5 up.
    ExpectNear(hand->SkeletonScale(), {2, 1}, "hand scale");

    // The skeleton's root follows its object: at (10,5), turned 90°, scale 0.5.
    GameObject* go = GameObject::Create("c");
    go->GetTransform()->SetPosition({10, 5, 0});
    go->GetTransform()->SetRotation(90);
    go->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    sk.SetRoot(go->GetTransform());
    // The hand's (1, 4) is halved to (0.5, 2), turned 90 degrees to (-2, 0.5), then moved by (10,
    // 5).
    ExpectNear(hand->WorldPosition(), {8, 5.5f}, "hand in world");
    EXPECT_NEAR(hand->WorldRotation(), 90, 1e-3f);
    ExpectNear(hand->WorldScale(), {1, 0.5f}, "hand world scale");
    // Moving the object moves the bones at once (no pose step needed).
    go->GetTransform()->SetPosition({0, 0, 0});
    ExpectNear(hand->WorldPosition(), {-2, 0.5f}, "after the move");
}

TEST_F(Pose, SlotsKeepDrawOrderAndDuplicatesResolveAsWalkedOrFirst) {
    qv::Skeleton sk(Skeleton("chain", CHAIN));
    ASSERT_EQ(sk.Slots().size(), 4u);
    Slot* walked = nullptr;
    for (Slot& s : sk.Slots())
        if (s.Name() == "dup") walked = &s;  // the cannon's walk: a later slot of the name wins
    ASSERT_NE(walked, nullptr);
    EXPECT_EQ(walked, &sk.Slots()[3]);
    EXPECT_EQ(&walked->GetBone(), sk.FindBone("hand"));
    // FindSlot returns the first slot of a name, while the walk above ends on the last, so the two
    // are not interchangeable when names repeat.
    EXPECT_EQ(sk.FindSlot("dup"), &sk.Slots()[1]);
    EXPECT_EQ(sk.FindSlot("laser_l"), nullptr);

    ASSERT_NE(sk.Slots()[0].Attachment(), nullptr);
    // Skin entries are found by slot name first, then attachment name: "w" means Images/W here but
    // Images/D under "dup".
    EXPECT_EQ(sk.Slots()[0].Attachment()->SpritePath, "Images/W");
    EXPECT_EQ(sk.Slots()[0].GetColor(), Color::Bytes(255, 0, 0, 128));
    EXPECT_EQ(sk.Slots()[1].Attachment(), nullptr);
    ASSERT_NE(sk.Slots()[3].Attachment(), nullptr);  // duplicate names share the skin entry
    EXPECT_EQ(sk.Slots()[3].Attachment()->SpritePath, "Images/D");
}

TEST_F(Pose, LoadingIsCachedCaseBlindAndKeepsMeta) {
    WriteAsset("skeletons/Canon_0.json", CHAIN);
    auto a = SkeletonData::Load("CANON_0");
    auto b = SkeletonData::Load("canon_0");
    // The same pointer means one shared copy, whatever case the name was asked in.
    EXPECT_EQ(a.get(), b.get());
    ASSERT_EQ(a->Bones.size(), 3u);
    // The name comes from inside the JSON, not from the file name.
    EXPECT_EQ(a->Name, "chain");
    EXPECT_FLOAT_EQ(a->Meta["collider"]["h"].get<float>(), 0.9f);
    EXPECT_EQ(a->Meta["eye"], "m2_eye");
    EXPECT_FLOAT_EQ(a->FindAnimation("idle")->Duration, 1.f);  // the last key when not given
}

TEST_F(Pose, MissingOrBrokenFilesGiveAnEmptySkeleton) {
    WriteAsset("Skeletons/broken.json", "{ \"bones\": [ ");
    WriteAsset("Skeletons/odd.json", R"({ "bones": [ { "name": "b", "parent": "nobody", "x": "one" }, 7 ],
        "slots": [ { "name": "s", "bone": "ghost" } ], "animations": { "a": { "bones": { "ghost": {} } } } })");
    // Covers an absent file, JSON cut off midway and an empty name. Load returns an empty object
    // instead of null, so callers need no null check.
    for (const char* name : {"nothing_here", "broken", ""}) {
        auto d = SkeletonData::Load(name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_TRUE(d->Empty()) << name;
        qv::Skeleton sk(d);
        EXPECT_TRUE(sk.Slots().empty());
        EXPECT_EQ(sk.FindSlot("Wheel_L"), nullptr);
    }
    // Unknown parents, bones and wrong types are skipped or defaulted, not fatal.
    auto odd = SkeletonData::Load("odd");
    // The bare 7 is not a bone and is dropped. The remaining bone loses its unknown parent and
    // becomes a root (-1), and its text "x" falls back to 0.
    ASSERT_EQ(odd->Bones.size(), 1u);
    EXPECT_EQ(odd->Bones[0].Parent, -1);
    EXPECT_EQ(odd->Bones[0].X, 0);
    ASSERT_EQ(odd->Slots.size(), 1u);
    // A slot naming an unknown bone is kept and moved to bone 0, so GetBone still has a bone to
    // return.
    EXPECT_EQ(odd->Slots[0].Bone, 0);
    qv::Skeleton sk(odd);
    EXPECT_EQ(&sk.Slots()[0].GetBone(), sk.RootBone());
}

TEST_F(Pose, RotationOverrideSurvivesTheAnimationStep) {
    // The result is not needed; the call makes "chain" available for the component to load by
    // name.
    Skeleton("chain", CHAIN);
    GameObject* go = GameObject::Create("cannon");
    auto* view = go->AddComponent<SkeletonRenderer>(
        SkeletonAnimationDef{.SkeletonName = "chain", .StartingAnimation = "idle"});
    Bone* arm = view->GetSkeleton().FindBone("arm");
    Bone* hand = view->GetSkeleton().FindBone("hand");
    // A quarter of the way from 0 to 90 degrees is 22.5.
    engine.Frame(0.25f);
    EXPECT_NEAR(arm->Rotation(), 22.5f, 1e-3f);                  // the animation moves it ...
    arm->SetRotation(-30);                                       // ... until game code fixes it
    EXPECT_NEAR(hand->SkeletonRotation(), 90 - 30 - 90, 1e-3f);  // children follow at once
    for (int i = 0; i < 3; ++i) engine.Frame(0.02f);
    EXPECT_NEAR(arm->Rotation(), -30, 1e-3f);
    // Resetting to setup does not lift the override either; only ClearRotation does.
    view->GetSkeleton().SetToSetupPose();
    EXPECT_NEAR(arm->Rotation(), -30, 1e-3f);
    arm->ClearRotation();
    engine.Frame(0.02f);
    // Track time kept running under the override: 0.25 + 3 * 0.02 + 0.02 = 0.33, so the arm
    // rejoins the animation there and not where it was taken over.
    EXPECT_NEAR(arm->Rotation(), 90 * 0.33f, 1e-2f);
}

}  // namespace
}  // namespace qv::test
