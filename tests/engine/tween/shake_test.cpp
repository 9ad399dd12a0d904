#include "tween_fixture.h"

#include <cmath>

namespace qv {
namespace {

// Runs a position shake on a fresh engine and records the offsets frame by frame.
std::vector<Vec3> ShakeTrace(uint64_t seed, float duration, float strength, float randomness, bool fadeOut,
                             uint64_t* hash = nullptr) {
    Engine e(LongFrames(seed));
    auto* go = GameObject::Create("camera");
    Transform* t = go->GetTransform();
    t->SetLocalPosition({1, 2, -10});
    ShakePosition(t, duration, strength, 10, randomness, fadeOut);
    std::vector<Vec3> out;
    for (int i = 0; i < 120; ++i) {
        e.Frame(1 / 60.f);
        out.push_back(t->LocalPosition() - Vec3{1, 2, -10});
        if (hash && i == 20) *hash = e.StateHash();
    }
    return out;
}

TEST(Shake, EndsExactlyOnTheStartAndStaysWithinStrength) {
    for (bool fade : {true, false}) {
        std::vector<Vec3> trace = ShakeTrace(7, 1.f, 0.5f, 90, fade);
        float largest = 0;
        for (const Vec3& d : trace) {
            EXPECT_EQ(d.z, 0.f);  // the plane of the screen only
            largest = std::max(largest, std::hypot(d.x, d.y));
        }
        EXPECT_LE(largest, 0.5f + 1e-5f);
        EXPECT_GT(largest, 0.2f);
        EXPECT_EQ(trace.back(), Vec3{});
        // Fading: the second half moves less than the first.
        float early = 0, late = 0;
        for (size_t i = 0; i < 30; ++i) early = std::max(early, std::hypot(trace[i].x, trace[i].y));
        for (size_t i = 30; i < 60; ++i) late = std::max(late, std::hypot(trace[i].x, trace[i].y));
        if (fade) {
            EXPECT_LT(late, early);
        }
    }
}

TEST(Shake, SameSeedSameShakeAndStateHash) {
    uint64_t h1 = 0, h2 = 0, h3 = 0;
    std::vector<Vec3> a = ShakeTrace(42, 0.5f, 0.2f, 90, true, &h1);
    std::vector<Vec3> b = ShakeTrace(42, 0.5f, 0.2f, 90, true, &h2);
    std::vector<Vec3> c = ShakeTrace(43, 0.5f, 0.2f, 90, true, &h3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(h1, h2);
    EXPECT_NE(a, c);
    EXPECT_NE(h1, h3);
}

TEST(Shake, NoRandomnessSwingsStraightBackAndForth) {
    Engine e(LongFrames(3));
    auto* go = GameObject::Create("c");
    Transform* t = go->GetTransform();
    // 4 moves of 0.1 s; ease Linear so each move's end is exactly at its frame.
    ShakePosition(t, 0.4f, 1.f, 10, 0, false).SetEase(Ease::Linear);
    std::vector<Vec3> ends;
    for (int i = 0; i < 4; ++i) {
        e.Frame(0.1f);
        ends.push_back(t->LocalPosition());
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(std::hypot(ends[i].x, ends[i].y), 1.f, 1e-4);
        EXPECT_NEAR(ends[i].x, -ends[i + 1].x, 1e-4);  // the opposite way each time
        EXPECT_NEAR(ends[i].y, -ends[i + 1].y, 1e-4);
    }
    EXPECT_NEAR(ends[3].x, 0, 1e-6);
    EXPECT_NEAR(ends[3].y, 0, 1e-6);
}

TEST_F(TweenTest, ScaleShakeAndGetterShakeReturnToTheirStarts) {
    auto* go = GameObject::Create("cannon");
    Transform* t = go->GetTransform();
    t->SetLocalScale({1.5f, 1.5f, 1});
    bool done = false;
    ShakeScale(t, 0.15f, 0.2f, 10, 90, true).OnComplete([&] { done = true; });
    Vec3 camera{0, 0, -10};
    ShakeDef def;
    def.duration = 0.2f;
    def.strength = {0.06f, 0.06f, 0};
    Tween::Shake(
        nullptr, [&] { return camera; }, [&](Vec3 v) { camera = v; }, def);
    Frame(1 / 60.f);
    Frame(1 / 60.f);
    EXPECT_NE(t->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
    EXPECT_NE(camera, (Vec3{0, 0, -10}));
    for (int i = 0; i < 20; ++i) Frame(1 / 60.f);
    EXPECT_TRUE(done);
    EXPECT_EQ(t->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(camera, (Vec3{0, 0, -10}));
    // Killed with completion, a shake also lands on its start.
    ShakeScale(t, 1.f, 0.3f);
    Frame(0.1f);
    EXPECT_EQ(Tween::KillTweensOf(t, true), 1);
    EXPECT_EQ(t->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
}

// Two runs that differ only in a tween's clock (one paused for a frame) hash differently; equal runs
// hash equal.
uint64_t HashAfterRun(bool pauseOneFrame, size_t* live = nullptr) {
    Engine e(LongFrames(5));
    float x = 0;
    TweenHandle h = Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 10.f);
    Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 0.05f);  // done after frame 1
    e.Frame(0.1f);
    if (pauseOneFrame) h.Pause();
    e.Frame(0.1f);
    h.Play();
    if (live) *live = TweenSystem::Get().LiveCount();
    return e.StateHash();
}

TEST(TweenState, HashCoversEachTweenClock) {
    size_t live = 0;
    uint64_t a = HashAfterRun(false, &live);
    EXPECT_EQ(live, 1u);
    EXPECT_EQ(HashAfterRun(false), a);
    EXPECT_NE(HashAfterRun(true), a);
}

}  // namespace
}  // namespace qv
