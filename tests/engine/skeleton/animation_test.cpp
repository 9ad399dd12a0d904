/*
 * Plays JSON-described animations on a two-bone rig and checks the resulting pose, completion
 * callbacks and state hash. Most tests drive an AnimationState by hand: SetAnimation picks a
 * track, Update moves its time and fires completions, and Apply writes the sampled values into the
 * skeleton, so a pose is read only after Apply. The last two tests attach a SkeletonRenderer to a
 * game object instead and let engine frames do the advancing. Expected values combine the rig's
 * setup pose with the keys, so changing a number in the rig changes them too.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "skeleton_test_support.h"

#include <cmath>
#include <string>
#include <vector>

namespace qv::test {
namespace {

// Bone "b" has setup rotation 10, x 1, scaleX 2: rotations and offsets add to it, scales multiply.
const char* RIG = R"({ "name": "rig",
  "bones": [ { "name": "root" }, { "name": "b", "parent": "root", "x": 1, "rotation": 10, "scaleX": 2 } ],
  "slots": [ { "name": "flash", "bone": "b", "attachment": "dim", "color": "00FF00FF" },
             { "name": "flash", "bone": "root", "attachment": null } ],
  "skins": { "default": { "flash": { "dim": { "sprite": "Images/Dim" }, "glow": { "sprite": "Images/Glow" } } } },
  "animations": {
    "spin":  { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 90 },
                                             { "time": 2, "angle": 0 } ] } } },
    "step":  { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0, "curve": "stepped" }, { "time": 1, "angle": 90 } ] } } },
    "wrap":  { "bones": { "b": { "rotate": [ { "time": 0, "angle": 350 }, { "time": 1, "angle": 10 } ] } } },
    "late":  { "duration": 3, "bones": { "b": { "rotate": [ { "time": 0.5, "angle": 40 } ] } } },
    "move":  { "bones": { "b": { "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 1, "x": 2, "y": -2 } ],
                                 "scale": [ { "time": 0, "x": 1, "y": 1 }, { "time": 1, "x": 3, "y": 1 } ] } } },
    "flash": { "slots": { "flash": {
                 "color": [ { "time": 0, "color": "FFFFFF00" }, { "time": 1, "color": "FF000080", "curve": "stepped" },
                            { "time": 2, "color": "0000FFFF" } ],
                 "attachment": [ { "time": 0.5, "name": "glow" }, { "time": 1.5, "name": null } ] } } } } })";

// Within this fixture the bare name Skeleton is the inherited helper that turns JSON into skeleton
// data, so the type has to be written qv::Skeleton.
class Animate : public SkeletonTest {
protected:
    // Members initialise in declaration order, and skeleton and state are both built from data, so
    // data must stay declared first.
    Animate() : data(Skeleton("rig", RIG)), skeleton(data), state(data) {}
    /// Plays name from the start and poses the skeleton t seconds in.
    void PoseAt(const std::string& name, float t, bool loop = false) {
        // A fatal assert leaves only PoseAt, not the test that called it. Setting the animation
        // again restarts track 0, so t counts from zero on each call.
        ASSERT_NE(state.SetAnimation(0, name, loop), nullptr) << name;
        state.Update(t);
        state.Apply(skeleton);
    }
    Bone& B() { return *skeleton.FindBone("b"); }
    std::shared_ptr<const SkeletonData> data;
    qv::Skeleton skeleton;
    AnimationState state;
};

// Maps equal directions to one number from 0 up to 360: -10 gives 350 and 365 gives 5. Values
// either side of the 0/360 seam would still compare as far apart, so expected angles should keep
// away from it.
float Wrap360(float deg) { return deg - 360.f * std::floor(deg / 360.f); }

TEST_F(Animate, BoneTimelinesSampleAtAndBetweenKeys) {
    // Expected values are setup combined with the sampled key. Spin at 0.5 is halfway from 0 to
    // 90, so 10 + 45 = 55. Wrap at 0.25 is 350 + 5 + 10 = 365, which wraps to 5. Move at 0.25
    // scales by 1.5, so 2 * 1.5 = 3, and its x is 1 + 0.5.
    struct Case {
        const char* anim;
        float t;
        float rotation, x, y, scaleX;
    } cases[] = {
        {"spin", 0, 10, 1, 0, 2},
        {"spin", 0.5f, 55, 1, 0, 2},
        {"spin", 1, 100, 1, 0, 2},
        {"spin", 1.5f, 55, 1, 0, 2},
        {"spin", 5, 10, 1, 0, 2},  // once: holds the last key
        {"step", 0.99f, 10, 1, 0, 2},
        {"step", 1, 100, 1, 0, 2},  // stepped: no blend
        {"wrap", 0.5f, 10, 1, 0, 2},
        {"wrap", 0.25f, 5, 1, 0, 2},  // 350 → 10 passes 0, not 180
        {"late", 0.25f, 10, 1, 0, 2},
        {"late", 2, 50, 1, 0, 2},  // setup before the first key
        {"move", 0.25f, 10, 1.5f, -0.5f, 3},
        {"move", 1, 10, 3, -2, 6},
    };
    for (const Case& c : cases) {
        PoseAt(c.anim, c.t);
        std::string what = std::string(c.anim) + " at " + std::to_string(c.t);
        EXPECT_NEAR(Wrap360(B().Rotation()), Wrap360(c.rotation), 1e-3f) << what;
        EXPECT_NEAR(B().X(), c.x, 1e-4f) << what;
        EXPECT_NEAR(B().Y(), c.y, 1e-4f) << what;
        EXPECT_NEAR(B().ScaleX(), c.scaleX, 1e-4f) << what;
    }
    // The explicit duration wins over the only key, which sits at 0.5.
    EXPECT_FLOAT_EQ(data->FindAnimation("late")->Duration, 3.f);
    // The short way from -170 to 170 is 20 degrees downwards, so halfway is -180. The result is
    // left unwrapped.
    EXPECT_FLOAT_EQ(LerpAngle(-170, 170, 0.5f), -180.f);
}

TEST_F(Animate, LoopWrapsAndCompletesEveryCycle) {
    int completions = 0;
    TrackEntry* e = state.SetAnimation(0, "spin", true);
    ASSERT_NE(e, nullptr);
    e->OnComplete = [&](TrackEntry&) { ++completions; };
    // Spin lasts 2 seconds, so 2.5 crosses one cycle end and lands at 0.5. The next steps reach
    // 3.5, still inside the second cycle, and then 4.1, which passes the end at 4.
    state.Update(2.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(B().Rotation(), 55, 1e-3f);
    EXPECT_NEAR(e->AnimationTime(), 0.5f, 1e-5f);
    EXPECT_EQ(completions, 1);
    state.Update(1.0f);
    EXPECT_EQ(completions, 1);
    state.Update(0.6f);
    EXPECT_EQ(completions, 2);
    // A looping entry never counts as complete, however many cycles have fired OnComplete.
    EXPECT_FALSE(e->IsComplete());
}

TEST_F(Animate, PlayOnceHoldsItsLastPoseAndCompletesOnce) {
    std::vector<std::string> heard;
    state.Complete = [&](TrackEntry& t) { heard.push_back(t.Name()); };
    TrackEntry* e = state.SetAnimation(0, "step", false);
    state.Update(0.6f);
    EXPECT_TRUE(heard.empty());
    // Step ends at its last key, 1 second in; 0.6 + 0.6 passes it. The long update after that must
    // not report the end a second time.
    state.Update(0.6f);
    state.Update(5.f);
    state.Apply(skeleton);
    EXPECT_EQ(heard, (std::vector<std::string>{"step"}));
    EXPECT_TRUE(e->IsComplete());
    EXPECT_NEAR(B().Rotation(), 100, 1e-3f);
    EXPECT_EQ(state.CurrentName(), "step");  // still current: the boss waits on it and then plays idle

    // A completion handler may replace the track it completes on (the die → next animation pattern).
    state.SetAnimation(0, "spin", false)->OnComplete = [&](TrackEntry&) {
        state.SetAnimation(0, "move", true);
    };
    // Landing exactly on the 2 second end already counts as completion. The handler replaces the
    // very entry that is completing, yet the state-wide Complete must still receive spin's name,
    // so Update has to cope with the track changing under it.
    state.Update(2.f);
    EXPECT_EQ(state.CurrentName(), "move");
    EXPECT_EQ(heard.back(), "spin");
}

TEST_F(Animate, UnknownNameIsReportedAndClearingGoesBackToSetup) {
    PoseAt("spin", 0.5f, true);
    EXPECT_EQ(state.SetAnimation(0, "fire_01", true), nullptr);
    EXPECT_EQ(state.SetAnimation(0, "", true), nullptr);
    EXPECT_EQ(state.CurrentName(0), "spin");  // an unknown name leaves the track alone
    EXPECT_FLOAT_EQ(state.CurrentDuration(0), 2.f);
    EXPECT_EQ(state.CurrentName(3), "");

    state.ClearTracks();
    state.Update(0.1f);
    // PoseAt left the bone at 55, so reading 10 here shows that Apply restores the setup pose even
    // when no track is playing.
    state.Apply(skeleton);
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.CurrentName(), "");
    EXPECT_FLOAT_EQ(state.CurrentDuration(), 0.f);
    EXPECT_NEAR(B().Rotation(), 10, 1e-4f);

    AnimationState none(nullptr);  // a skeleton that failed to load
    EXPECT_EQ(none.SetAnimation(0, "idle", true), nullptr);
    none.Update(1);
}

TEST_F(Animate, HigherTracksOverrideLowerOnes) {
    state.SetAnimation(0, "move", false);
    // Track 1 stays empty on purpose: a gap between used tracks must be allowed.
    state.SetAnimation(2, "spin", false);
    state.Update(0.5f);
    state.Apply(skeleton);
    EXPECT_NEAR(B().Rotation(), 55, 1e-3f);  // spin on track 2
    EXPECT_NEAR(B().X(), 2, 1e-4f);          // move on track 0, not keyed by spin
    state.ClearTrack(2);
    // No Update is needed after clearing a track. Rotation falls back to setup because move does
    // not key it.
    state.Apply(skeleton);
    EXPECT_NEAR(B().Rotation(), 10, 1e-3f);
}

TEST_F(Animate, ColourAndAttachmentTimelinesDriveEverySlotOfTheName) {
    // Keyed colours replace the setup colour instead of multiplying it; the green setup would
    // otherwise wipe out the red. At 0.25 green is 1 - 0.25 = 0.75 and alpha is a quarter of
    // 128/255, about 0.1255. Time 9 holds the last key.
    struct Case {
        float t;
        Color color;
        const char* attachment;  // null: none shown
    } cases[] = {
        {0.25f, {1, 0.75f, 0.75f, 0.12549f}, "dim"},  // setup attachment before the first attachment key
        {0.5f, {1, 0.5f, 0.5f, 0.25098f}, "glow"},
        {1.25f, {1, 0, 0, 0.50196f}, "glow"},  // stepped colour key
        {1.75f, {1, 0, 0, 0.50196f}, nullptr},
        {9, {0, 0, 1, 1}, nullptr},
    };
    for (const Case& c : cases) {
        PoseAt("flash", c.t);
        // Both slots are called flash but hang on different bones, and one colour timeline must
        // reach the two of them.
        for (const Slot& s : skeleton.Slots()) {
            Color got = s.GetColor();
            EXPECT_NEAR(got.r, c.color.r, 1e-3f) << c.t;
            EXPECT_NEAR(got.g, c.color.g, 1e-3f) << c.t;
            EXPECT_NEAR(got.b, c.color.b, 1e-3f) << c.t;
            EXPECT_NEAR(got.a, c.color.a, 1e-3f) << c.t;
        }
        const AttachmentData* a = skeleton.Slots()[0].Attachment();
        if (c.attachment) {
            ASSERT_NE(a, nullptr) << c.t;
            EXPECT_EQ(a->Name, c.attachment) << c.t;
        } else {
            EXPECT_EQ(a, nullptr) << c.t;
        }
    }
    state.ClearTracks();
    state.Apply(skeleton);
    // Setup values return per slot: the first gets its green and dim back, the second its empty
    // attachment.
    EXPECT_EQ(skeleton.Slots()[0].GetColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(skeleton.Slots()[0].Attachment()->Name, "dim");
    EXPECT_EQ(skeleton.Slots()[1].Attachment(), nullptr);
}

TEST_F(Animate, ComponentAdvancesWithFrameTimeAndHashesItsState) {
    GameObject* go = GameObject::Create("boss");
    // The upper-case name must find the skeleton the fixture registered as "rig", so lookup
    // ignores case.
    auto* view = go->AddComponent<SkeletonRenderer>(SkeletonAnimationDef{
        .SkeletonName = "RIG", .StartingAnimation = "spin", .Loop = true, .TimeScale = 0.5f});
    EXPECT_EQ(view->GetAnimationState().CurrentName(), "spin");
    uint64_t before = engine.StateHash();
    for (int i = 0; i < 6; ++i) engine.Frame(1.f / 60);
    EXPECT_NE(engine.StateHash(), before);
    // Six frames make 0.1 seconds, halved by the component's own TimeScale.
    EXPECT_NEAR(view->GetAnimationState().GetCurrent(0)->TrackTime, 0.05f, 1e-5f);
    Time::setTimeScale(2);
    engine.Frame(0.1f);
    // Global and component scales multiply: 0.1 * 2 * 0.5 adds another 0.1.
    EXPECT_NEAR(view->GetAnimationState().GetCurrent(0)->TrackTime, 0.15f, 1e-5f);

    go->SetActive(false);  // an inactive skeleton does not advance
    engine.Frame(0.1f);
    EXPECT_NEAR(view->GetAnimationState().GetCurrent(0)->TrackTime, 0.15f, 1e-5f);

    // Same start, same frames: same hash; a different animation time hashes differently.
    go->SetActive(true);
    // No frame runs between the two hashes, so the nudged TrackTime is the only difference.
    uint64_t a = engine.StateHash();
    view->GetAnimationState().GetCurrent(0)->TrackTime += 0.01f;
    EXPECT_NE(engine.StateHash(), a);

    // An unknown starting animation leaves the setup pose and no track.
    auto* plain = go->AddComponent<SkeletonRenderer>(
        SkeletonAnimationDef{.SkeletonName = "rig", .StartingAnimation = "nope"});
    EXPECT_EQ(plain->GetAnimationState().GetCurrent(0), nullptr);
    EXPECT_NEAR(plain->GetSkeleton().FindBone("b")->Rotation(), 10, 1e-4f);
}

TEST_F(Animate, OneShotThatDestroysItselfOnCompletionLeavesCleanly) {
    GameObject* go = GameObject::Create("blast");
    auto* view = go->AddComponent<SkeletonRenderer>(
        SkeletonAnimationDef{.SkeletonName = "rig", .StartingAnimation = "step", .Loop = false});
    int completions = 0;
    view->GetAnimationState().Complete = [&](TrackEntry&) {
        ++completions;
        // Destroying the owner and adding another renderer both happen while the first one is
        // still inside its update, so the engine must tolerate its objects changing mid-frame.
        Destroy(go);
        GameObject::Create("next")->AddComponent<SkeletonRenderer>(
            SkeletonAnimationDef{.SkeletonName = "rig"});
    };
    // Taken before the frames run, because the raw view pointer cannot tell that its component has
    // been destroyed.
    Ref<SkeletonRenderer> ref(view);
    for (int i = 0; i < 10; ++i) engine.Frame(0.2f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ref.IsValid());
    // Only the renderer on "next" remains; a second completion would have left two.
    EXPECT_EQ(engine.FindObjectsOfType<SkeletonRenderer>().size(), 1u);
}

}  // namespace
}  // namespace qv::test
