/*
 * Steps tweens with chosen frame lengths and checks the values they write, the order of their
 * callbacks and the lifetime of their handles. A typical test hands a tween a getter and a setter
 * over a local variable, advances the engine through Frame, then reads the variable and the shared
 * log. Killing or completing acts at once, while the tween itself is freed by the purge of a later
 * frame, so several tests run an extra frame before they look at IsValid, LiveCount or
 * IsTweenTarget. The hardest cases are callbacks that kill, complete, replace or delete something
 * the running update still uses.
 */
#include "tween_fixture.h"

#include "engine/core/Time.h"

#include <cmath>

namespace qv {
namespace {

using Strings = std::vector<std::string>;

TEST_F(TweenTest, BeginsAtTheNextUpdateWithOutQuadAndLandsOnTheEnd) {
    float x = 2;
    bool done = false;
    // No ease is set, so the expected values below also pin OutQuad as the default.
    TweenHandle h = Tween::To(
                        nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f)
                        .OnComplete([&] { done = true; });
    EXPECT_EQ(x, 2.f);  // nothing moves inside the call that made it
    x = 4;              // the start is read when the tween starts, not when it is made
    // OutQuad is 1 - (1 - t)², which gives 0.4375, 0.75 and 0.9375 at the quarters; the span is 6
    // because the start read is 4 and not 2.
    const float expect[] = {4 + 6 * 0.4375f, 4 + 6 * 0.75f, 4 + 6 * 0.9375f, 10};
    for (float e : expect) {
        // Checked before each frame, so the completion can only have come from the fourth one.
        EXPECT_FALSE(done);
        Frame(0.25f);
        EXPECT_FLOAT_EQ(x, e);
    }
    EXPECT_EQ(x, 10.f);
    EXPECT_TRUE(done);
    EXPECT_FALSE(h.IsValid());  // purged after the update
    EXPECT_EQ(Tweens().LiveCount(), 0u);
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartFiresWhenItEnds) {
    float x = 0;
    Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart(Note("start"));
    Frame(0.25f);
    EXPECT_TRUE(log.empty());
    // The delay is used up exactly here: the tween starts with no time left to play, so the start
    // callback fires while x still holds 0.
    Frame(0.25f);
    EXPECT_EQ(log, Strings{"start"});
    EXPECT_EQ(x, 0.f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(x, 0.5f);
}

// One row of the loop test: the loop type and the value expected after each frame.
struct LoopCase {
    LoopType type;
    std::vector<float> values;  // after each frame of 0.5 s, a linear 0 → 10 over 1 s, 4 loops
};

TEST_F(TweenTest, LoopsPlayEachLegAndCallStepCompletePerLeg) {
    const LoopCase cases[] = {
        {LoopType::Yoyo, {5, 10, 5, 0, 5, 10, 5, 0}},
        // At the exact end of a restart leg the next leg has begun: the start value shows.
        {LoopType::Restart, {5, 0, 5, 0, 5, 0, 5, 10}},
    };
    for (const auto& c : cases) {
        float x = 0;
        int steps = 0, completes = 0;
        Tween::To(
            nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f)
            .SetEase(Ease::Linear)
            .SetLoops(4, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        // The values and the step counts are collected per frame and compared as whole lists, so a
        // failure shows the full course of the loop.
        std::vector<float> got;
        std::vector<int> stepsAt;
        for (size_t i = 0; i < c.values.size(); ++i) {
            Frame(0.5f);
            got.push_back(x);
            stepsAt.push_back(steps);
        }
        EXPECT_EQ(got, c.values);
        // A leg takes two frames, so the count rises on the even ones. Both loop types share this
        // list: a restart leg counts as finished even on the frame where the value already shows
        // the next start.
        EXPECT_EQ(stepsAt, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4}));
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
    float x = 0;
    Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
        .SetLoops(2, LoopType::Yoyo);
    Frame(0.25f);
    float forward = x;  // OutQuad at 0.25
    // The total is 1.75 s, and the eased position is taken at 1 - 0.75 = 0.25 of the leg.
    Frame(1.5f);        // 0.75 s into the way back: the mirror moment of 0.25
    // Both moments give 0.4375. A fresh OutQuad run from 1 down to 0 would be at 0.0625 by now, so
    // this tells a mirrored ease from a restarted one.
    EXPECT_FLOAT_EQ(x, forward);
}

TEST_F(TweenTest, LongFrameCarriesOverflowIntoTheNextLegs) {
    float x = 0;
    int steps = 0;
    bool done = false;
    Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    // Two legs end inside this frame, each with its own step callback, and the third is half
    // played.
    Frame(2.5f);
    EXPECT_EQ(steps, 2);
    EXPECT_FLOAT_EQ(x, 5);
    // The total of 3.25 s is past the end; the extra 0.25 s must not push x beyond 10.
    Frame(0.75f);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(done);
    EXPECT_EQ(x, 10.f);
}

TEST_F(TweenTest, StepHandsBackTheTimeLeftAfterCompleting) {
    float x = 0;
    auto get = [&] { return x; };
    auto set = [&](float v) { x = v; };
    // Built on the stack and stepped by hand, so that the return value of Step can be seen; the
    // engine's frames play no part. The lambda types have no names, hence decltype.
    ValueTween<float, decltype(get), decltype(set)> t(get, set, 1.f, 1.f);
    t.SetDelay(0.25f);
    t.SetLoops(2);
    // The delay takes 0.25 s and the first leg 0.75 s, so nothing is left over.
    EXPECT_EQ(t.Step(1.f), 0.f);
    // The steps add up to 2.75 s, while the delay and two legs need 0.25 + 2 = 2.25 s; the rest of
    // 0.5 s is handed back.
    EXPECT_FLOAT_EQ(t.Step(1.75f), 0.5f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(x, 1.f);
}

// One row of the kill test: the flag passed to Kill, then the value and the callbacks expected
// after it.
struct KillCase {
    bool complete;
    float value;
    Strings log;
};

TEST_F(TweenTest, KillLeavesTheValueSilentlyKillWithCompleteFinishesIt) {
    const KillCase cases[] = {
        {false, 5.f, {}},
        {true, 10.f, {"update", "step", "complete"}},
    };
    for (const auto& c : cases) {
        // The log belongs to the fixture and would otherwise carry entries from the previous case.
        log.clear();
        float x = 0;
        TweenHandle h = Tween::To(
                            nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f)
                            .SetEase(Ease::Linear)
                            .OnStepComplete(Note("step"))
                            .OnComplete(Note("complete"));
        Frame(0.5f);
        // Attached only after the half-way frame, so an "update" entry can come only from the kill
        // that completes.
        h.OnUpdate(Note("update"));
        h.Kill(c.complete);
        // IsActive turns false inside the call to Kill; IsValid is looked at below, after frames
        // that let the purge run.
        EXPECT_FALSE(h.IsActive());
        Frame(0.5f);
        Frame(0.5f);
        EXPECT_EQ(x, c.value) << c.complete;
        EXPECT_EQ(log, c.log) << c.complete;
        EXPECT_FALSE(h.IsValid());
        h.Kill(true);  // a stale handle is a harmless no-op
        EXPECT_EQ(x, c.value);
    }
}

TEST_F(TweenTest, CompleteBeforeStartTakesTheStartThenTheEnd) {
    float x = 3;
    TweenHandle h = Tween::To(
                        nullptr, [&] { return x; }, [&](float v) { x = v; }, 10.f, 1.f)
                        .SetDelay(5)
                        .SetLoops(3, LoopType::Yoyo)
                        .OnStart(Note("start"))
                        .OnComplete(Note("complete"));
    // Completing skips the 5 s delay but not the start: the start value is taken and the start
    // callback fires before the end is written.
    h.Complete();
    EXPECT_EQ(x, 10.f);  // three yo-yo legs end at the far end
    EXPECT_EQ(log, (Strings{"start", "complete"}));
    // An endless tween ends after its current leg.
    float y = 0;
    TweenHandle e = Tween::To(
                        nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f)
                        .SetLoops(-1, LoopType::Yoyo);
    // The endless tween is now half-way through its second leg, the one going back, so completing
    // it lands on 0 and not on 1.
    Frame(1.5f);
    e.Complete();
    EXPECT_EQ(y, 0.f);
    // No frame has run since the completion, so the tween is not purged yet and its handle can
    // still answer.
    EXPECT_TRUE(e.IsComplete());
}

// One row of the rotation test, in degrees.
struct RotationCase {
    float from, to;
    RotateMode mode;
    float halfway;  // linear, at half time
};

TEST_F(TweenTest, RotationsTakeTheShortWayOrTheLiteralOne) {
    const RotationCase cases[] = {
        {350, 10, RotateMode::Fast, 360},            // across 0/360 forwards: 20°, not 340°
        {10, 350, RotateMode::Fast, 0},              // and backwards
        {0, 270, RotateMode::Fast, -45},             // -90° is shorter than +270°
        {720, 30, RotateMode::Fast, 735},            // whole extra turns in the start do not count
        {0, -360, RotateMode::FastBeyond360, -180},  // one full turn clockwise
        {0, 360, RotateMode::FastBeyond360, 180},
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Create("r");
        Transform* t = go->GetTransform();
        t->SetLocalRotation(c.from);
        TweenLocalRotate(t, c.to, 1.f, c.mode).SetEase(Ease::Linear);
        Frame(0.5f);
        // Headings are compared modulo a full turn, since the short way may be stored on another
        // turn: half-way from 350 to 10 may read 360 or 0.
        EXPECT_NEAR(std::remainder(t->LocalRotation() - c.halfway, 360.f), 0, 1e-3) << c.from << "→" << c.to;
        // In this mode the number of turns is part of the result, so the raw angle must match as
        // well; 0 and 360 would be different answers.
        if (c.mode == RotateMode::FastBeyond360) {
            EXPECT_FLOAT_EQ(t->LocalRotation(), c.halfway);
        }
        Frame(0.5f);
        // The end is the literal angle asked for: 720 to 30 turns forwards by 30° and finishes
        // reading 30, not 750.
        EXPECT_EQ(t->LocalRotation(), c.to) << c.from << "→" << c.to;
    }
}

TEST_F(TweenTest, WorldAndSingleAxisTweensKeepTheRestOfTheTransform) {
    auto* parent = GameObject::Create("p");
    parent->GetTransform()->SetLocalPosition({10, 0, 0});
    // With the parent turned and moved, local and world values differ, so a tween that mixed them
    // up would end in the wrong place.
    parent->GetTransform()->SetLocalRotation(30);
    auto* child = GameObject::Create("c", parent->GetTransform());
    Transform* t = child->GetTransform();
    TweenRotate(t, 90, 1.f);
    TweenMoveX(t, 4, 1.f);
    Frame(0.25f);
    t->SetLocalPosition({t->LocalPosition().x, 7, 0});  // other code moves y meanwhile
    // The total is 1.25 s, past the end of both tweens, so each has written its final value after
    // the change to y.
    Frame(1.f);
    EXPECT_FLOAT_EQ(t->Rotation(), 90);
    // World 90° under a parent turned by 30° leaves 60° in local terms.
    EXPECT_FLOAT_EQ(t->LocalRotation(), 60);
    EXPECT_NEAR(t->Position().x, 4, 1e-4);
    // The x tween wrote world x only; the local y written above is whatever keeps world x at 4.
    auto* solo = GameObject::Create("s");
    // The x and z given here differ from 0 and from the y target, so an overwritten axis would
    // show.
    solo->GetTransform()->SetLocalPosition({1, 2, 3});
    TweenLocalMoveY(solo->GetTransform(), -5, 0.5f);
    TweenScale(solo->GetTransform(), 2.f, 0.5f);
    Frame(0.5f);
    EXPECT_EQ(solo->GetTransform()->LocalPosition(), (Vec3{1, -5, 3}));
    // A single number scales all three axes, z included.
    EXPECT_EQ(solo->GetTransform()->LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenTest, RelativeAndExplicitStartValues) {
    auto* go = GameObject::Create("m");
    Transform* t = go->GetTransform();
    t->SetLocalPosition({1, 0, 0});
    // Relative makes the 2 an offset from the start value: 1 + 2 = 3.
    TweenLocalMoveX(t, 2, 1.f).SetRelative();
    Frame(1.f);
    EXPECT_EQ(t->LocalPosition().x, 3.f);
    // The explicit start replaces the current x of 3; half-way from 8 to 0 is 4, where a start at
    // 3 would give 1.5.
    TweenLocalMoveX(t, 0, 1.f).From(8).SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(t->LocalPosition().x, 4);
    Color c = Color::White();
    Tween::To(
        nullptr, [&] { return c; }, [&](Color v) { c = v; }, Color::Clear(), 1.f)
        .From(Vec3{1, 2, 3})  // wrong type for a colour: ignored
        .SetEase(Ease::Linear);
    // The start is still white, so red and alpha are both half-way to 0.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.5f);
}

TEST_F(TweenTest, AlphaTweenLeavesTheOtherChannels) {
    Color c{1, 0.5f, 0.2f, 1};
    Tween::ToAlpha(
        nullptr, [&] { return c; }, [&](Color v) { c = v; }, 0.f, 1.f)
        .SetEase(Ease::Linear);
    Frame(0.5f);
    EXPECT_EQ(c, (Color{1, 0.5f, 0.2f, 0.5f}));
    c.r = 0;  // someone recolours meanwhile
    // The last step must keep the new red: the tween changes the alpha of the colour as it is now,
    // not of a copy taken at the start.
    Frame(0.5f);
    EXPECT_EQ(c, (Color{0, 0.5f, 0.2f, 0}));
}

TEST_F(TweenTest, IntegerTweensRoundToNearestHalvesToEven) {
    std::vector<int> seen;
    Tween::Value(0, 3, 1.f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // Cutting off the fraction instead of rounding would give 0, 1, 2, 3.
    for (int i = 0; i < 4; ++i) Frame(0.25f);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2, 3}));  // 0.75, 1.5, 2.25, 3
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    auto* go = GameObject::Create("doomed");
    int calls = 0;
    TweenHandle h =
        TweenLocalMoveX(go->GetTransform(), 5, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    float x = 0;
    // This tween writes only a local variable; the object is passed just to bind the tween to its
    // lifetime.
    TweenHandle g = Tween::To(
                        go, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
                        .OnComplete([&] { ++calls; });
    Frame(0.25f);
    int before = calls;
    Destroy(go);
    Frame(0.25f);  // still exists until the end of this frame: keeps playing
    EXPECT_GT(calls, before);
    before = calls;
    float frozen = x;
    // The target is gone by now. A living tween would finish within these two seconds, so
    // unchanged counts and an unchanged x prove it stopped without completing.
    Frame(1.f);
    Frame(1.f);
    EXPECT_EQ(calls, before);
    EXPECT_EQ(x, frozen);
    EXPECT_FALSE(h.IsValid());
    EXPECT_FALSE(g.IsValid());
    EXPECT_EQ(Tweens().LiveCount(), 0u);
}

// A plain object as a target, deleted outright rather than through the deferred Destroy.
struct Target : Object {};

TEST_F(TweenTest, TargetDeletedInsideACallbackStopsEveryTweenBoundToItAtOnce) {
    // Owned by a unique_ptr so that a callback can delete it in the middle of an update.
    auto target = std::make_unique<Target>();
    int writes = 0, otherWrites = 0, nestedWrites = 0;
    // Makes a tween bound to the target whose setter only counts its calls, so each count tells
    // how often that tween has shown a value.
    auto counting = [&](int& count, float duration) {
        return Tween::To(
            target.get(), [] { return 0.f; }, [&count](float) { ++count; }, 1.f, duration);
    };
    TweenHandle looping = counting(writes, 0.25f)
                              .SetLoops(4)
                              .OnStepComplete([&] {
                                  log.push_back("leg");
                                  // Deletes the target of the very tween whose callback is
                                  // running, with three legs of that tween still to play.
                                  target.reset();
                              })
                              .OnComplete(Note("done"));
    TweenHandle other = counting(otherWrites, 1.f).OnUpdate(Note("other"));
    SequenceHandle sequence = Tween::NewSequence();
    sequence.Append(counting(nestedWrites, 1.f)).AppendCallback(Note("sequence"));
    // One short frame starts all three tweens, so each count stands at 1 before the deletion.
    Frame(0.1f);
    log.clear();
    // The first leg ends inside this long step and its callback deletes the target: no further leg
    // is shown, and the tweens after it in the update (standing or nested) do not step any more.
    Frame(1.f);
    EXPECT_EQ(log, Strings{"leg"});
    // One write comes from the short frame and one from the end of the first leg; the counts of
    // the other two stay at 1.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(otherWrites, 1);
    EXPECT_EQ(nestedWrites, 1);
    Frame(1.f);
    EXPECT_EQ(log, Strings{"leg"});
    // The sequence is checked as well: losing the target of its nested tween ends the whole
    // sequence.
    for (const TweenHandle& h : {looping, other, TweenHandle(sequence)}) EXPECT_FALSE(h.IsValid());
    EXPECT_EQ(Tweens().LiveCount(), 0u);
}

TEST_F(TweenTest, ManyTweensOnOneTargetEndInAnyOrderAroundItsDeletion) {
    // The kill loop below steps by 5, which shares no factor with 6, so (k * 5) % N picks 0, 5, 4,
    // 3, 2, 1 without repeats. With N = 5 it would pick tween 0 each time.
    constexpr int N = 6;
    // Runs from no kills to all of them, so the deletion meets a full set of bound tweens, partly
    // emptied ones and an empty one.
    for (int killedBefore = 0; killedBefore <= N; ++killedBefore) {
        SCOPED_TRACE(killedBefore);
        auto target = std::make_unique<Target>();
        Target elsewhere;
        std::vector<TweenHandle> tweens;
        for (int i = 0; i < N; ++i)
            tweens.push_back(Tween::To(
                                 target.get(), [] { return 0.f; }, [](float) {}, 1.f, 10.f)
                                 .OnComplete(Note("complete")));
        // One retargeted away: the deletion does not concern it.
        TweenHandle moved = Tween::To(
                                target.get(), [] { return 0.f; }, [](float) {}, 1.f, 10.f)
                                .SetTarget(&elsewhere);
        // Starts the tweens, so that the kills and the deletion act on running ones.
        Frame(0.1f);
        // Kill some, picked from both ends and the middle, and let the purge free them.
        for (int k = 0; k < killedBefore; ++k) tweens[static_cast<size_t>((k * 5) % N)].Kill();
        Frame(0.1f);
        // The retargeted tween must not count here: once all N are killed and purged, the target
        // is no longer marked.
        EXPECT_EQ(target->IsTweenTarget(), killedBefore < N);
        target.reset();
        Frame(0.1f);
        for (const TweenHandle& h : tweens) EXPECT_FALSE(h.IsValid());
        EXPECT_TRUE(moved.IsActive());
        EXPECT_TRUE(elsewhere.IsTweenTarget());
        // The other target is a local of this loop pass, so its tween is ended here before the
        // object goes out of scope.
        moved.Kill();
        Frame(0.1f);
        // The mark goes away once the killed tween has been freed, which takes a frame.
        EXPECT_FALSE(elsewhere.IsTweenTarget());
        EXPECT_TRUE(log.empty());
    }
}

TEST_F(TweenTest, KilledFromAnotherCallbackNeverCallsBack) {
    float a = 0, b = 0, c = 0;
    // Declared before the first tween, because its callback captures them by reference; they are
    // filled in below, before any frame runs.
    TweenHandle hb, hc;
    // a runs first in the update and kills b (still to come this update) and c (finishes this update).
    Tween::To(
        nullptr, [&] { return a; }, [&](float v) { a = v; }, 1.f, 0.5f)
        .OnComplete([&] {
            log.push_back("a");
            hb.Kill();
            // Completes c from inside a's callback, so "c" is logged during the kill and must not
            // be logged again when the update reaches c.
            hc.Kill(true);
        });
    hb = Tween::To(
             nullptr, [&] { return b; }, [&](float v) { b = v; }, 1.f, 1.f)
             .OnUpdate(Note("b-update"))
             .OnComplete(Note("b"));
    hc = Tween::To(
             nullptr, [&] { return c; }, [&](float v) { c = v; }, 1.f, 0.5f)
             .OnComplete(Note("c"));
    Frame(0.25f);
    // Drops the "b-update" entry of the first frame; another one after this would mean that b was
    // stepped after its kill.
    log.clear();
    Frame(0.25f);
    EXPECT_EQ(log, (Strings{"a", "c"}));                     // c completed by the kill, b silent
    EXPECT_FLOAT_EQ(b, EvaluateEase(Ease::OutQuad, 0.25f));  // b kept the value of the frame before
    Frame(1.f);
    EXPECT_EQ(log, (Strings{"a", "c"}));
}

TEST_F(TweenTest, TweenKillingItselfInItsUpdateStops) {
    float x = 0;
    // The callback captures the handle by reference, so the variable has to exist before the tween
    // is made and assigned to it.
    TweenHandle h;
    h = Tween::To(
            nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
            .OnUpdate([&] {
                // Killing does not cut the running callback short: the log line after it still
                // executes, once.
                h.Kill();
                log.push_back("u");
            })
            .OnComplete(Note("done"));
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(log, Strings{"u"});
}

TEST_F(TweenTest, TweensMadeInACallbackBeginOnTheNextUpdate) {
    float x = 0, y = 0;
    Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 0.25f)
        .OnComplete([&] {
            Tween::To(
                nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f)
                .SetEase(Ease::Linear);
        });
    Frame(0.25f);
    EXPECT_EQ(y, 0.f);
    // The finished tween has been purged and the new one remains.
    EXPECT_EQ(Tweens().LiveCount(), 1u);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);  // one step, not two
}

TEST_F(TweenTest, KillTweensOfMatchesTheExactTarget) {
    auto* go = GameObject::Create("o");
    float a = 0;
    TweenHandle own = Tween::To(
                          go, [&] { return a; }, [&](float v) { a = v; }, 1.f, 1.f)
                          .OnComplete(Note("own"));
    // The transform is a different target from its game object, so a kill by the object must leave
    // this tween alone.
    TweenHandle ofTransform = TweenLocalMoveX(go->GetTransform(), 1, 1.f);
    // The result is the number of tweens killed. The flag completes them first, so a reaches 1 and
    // the callback fires.
    EXPECT_EQ(Tween::KillTweensOf(go, true), 1);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(log, Strings{"own"});
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(ofTransform.IsActive());
    EXPECT_EQ(Tween::KillTweensOf(go->GetTransform()), 1);
    EXPECT_FALSE(ofTransform.IsActive());
    EXPECT_EQ(Tween::KillTweensOf(nullptr), 0);
}

TEST_F(TweenTest, KillTweensOfStillFindsTweensAfterRetargetingAndFreeing) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    float x = 0;
    auto make = [&](Object* target) {
        return Tween::To(
            target, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f);
    };
    TweenHandle moved = make(a);
    // Setting the same target again must not register the tween twice, or a stale entry for the
    // old target would remain after the move to the new one.
    moved.SetTarget(a).SetTarget(b);  // setting the same target twice, then another
    EXPECT_FALSE(a->IsTweenTarget());
    EXPECT_EQ(Tween::KillTweensOf(a), 0);
    TweenHandle second = make(b);
    Frame(0.1f);
    // Unlinks a third tween of the same target while the other two stay; the count of 2 below
    // shows that neither was lost.
    make(b).Kill();  // freed at the next purge; the two live ones must still be found
    Frame(0.1f);
    EXPECT_EQ(Tween::KillTweensOf(b), 2);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_FALSE(second.IsActive());
    Frame(0.1f);
    // The mark outlasts the kill and is cleared by the purge in the frame just run.
    EXPECT_FALSE(b->IsTweenTarget());  // all freed
    // A target whose tweens have all been freed can take new ones.
    make(b);
    EXPECT_EQ(Tween::KillTweensOf(b), 1);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsFrozen) {
    float game = 0, ui = 0;
    Tween::To(
        nullptr, [&] { return game; }, [&](float v) { game = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear);
    Tween::To(
        nullptr, [&] { return ui; }, [&](float v) { ui = v; }, 1.f, 1.f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    Time::setTimeScale(0);
    Frame(0.5f);
    EXPECT_EQ(game, 0.f);
    EXPECT_FLOAT_EQ(ui, 0.5f);
    Time::setTimeScale(0.5f);
    Frame(0.5f);
    // Half speed turns the 0.5 s frame into 0.25 s of game time, while the unscaled tween gets the
    // full 0.5 s and finishes.
    EXPECT_FLOAT_EQ(game, 0.25f);
    EXPECT_FLOAT_EQ(ui, 1.f);
}

TEST_F(TweenTest, PausePlayRewindRestart) {
    float x = 0;
    TweenHandle h = Tween::To(
                        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
                        .SetEase(Ease::Linear)
                        .OnStart(Note("start"));
    Frame(0.5f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    // The paused time is lost and not caught up: x goes on from 0.5 to 0.75 below.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(x, 0.5f);
    h.Play();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(x, 0.75f);
    // Writes the start value at once, without waiting for a frame, and leaves the tween paused.
    h.Rewind();
    EXPECT_EQ(x, 0.f);
    Frame(0.25f);
    EXPECT_EQ(x, 0.f);  // rewound tweens wait
    h.Restart();
    Frame(0.25f);
    EXPECT_FLOAT_EQ(x, 0.25f);
    // Playing again after a restart counts as a new start, so the start callback fires a second
    // time.
    EXPECT_EQ(log, (Strings{"start", "start"}));
}

TEST_F(TweenTest, CallbackReplacingItselfIsSafe) {
    float x = 0;
    TweenHandle h;
    h = Tween::To(
            nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
            .OnUpdate([&] {
                log.push_back("first");
                // Replaces the callback that is running at this moment, so the old callable has to
                // live until it returns; the new one is first called in the next frame.
                h.OnUpdate(Note("second"));
            });
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(log, (Strings{"first", "second"}));
}

TEST_F(TweenTest, ClearedCallbacksStaySilentAndACallbackIsNeverReentered) {
    float x = 0, y = 0;
    Tween::To(
        nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 1.f)
        .OnUpdate(Note("cleared"))
        .OnUpdate(nullptr)
        .OnComplete(Note("complete"))
        .OnComplete({});
    // The update callback completes its own tween: the steps inside run every other callback once.
    TweenHandle h;
    h = Tween::To(
            nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.f, 1.f)
            .OnUpdate([&] {
                // The second entry of this kind is what must not appear: completing a tween
                // normally calls its update callback too, but here that callback is already
                // running.
                log.push_back("update");
                h.Complete();
            })
            .OnStepComplete(Note("leg"))
            .OnComplete(Note("done"));
    Frame(0.25f);
    Frame(0.25f);
    EXPECT_EQ(log, (Strings{"update", "leg", "done"}));
    EXPECT_EQ(y, 1.f);
    // The first tween finishes here with both of its callbacks cleared, so x reaches 1 and the log
    // stays as it was.
    Frame(1.f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(log, (Strings{"update", "leg", "done"}));
}

TEST(TweenHandles, OutliveTheirEngineAndNeverReachAnother) {
    // Lives outside the inner scope, so the handle is still held after its engine has been
    // destroyed.
    TweenHandle old;
    {
        Engine e(LongFrames());
        float x = 0;
        old = Tween::To(
            nullptr, [&] { return x; }, [&](float v) { x = v; }, 1.f, 10.f);
        EXPECT_TRUE(old.IsActive());
    }
    Engine e(LongFrames());
    float y = 0;
    TweenHandle fresh = Tween::To(
        nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.f, 10.f);
    // The old handle must not match the new engine's tween, even if both have the same index;
    // otherwise the kill below would hit the wrong tween.
    EXPECT_FALSE(old.IsValid());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    // A reused slot gets a new generation: the handle of the tween that had it reads invalid.
    fresh.Kill();
    // The purge in this frame frees the slot; without it the killed tween would still occupy the
    // index.
    e.Frame(0.1f);
    TweenHandle next = Tween::To(
        nullptr, [&] { return y; }, [&](float v) { y = v; }, 1.f, 10.f);
    // The index is the same, so only the generation tells the two handles apart.
    EXPECT_EQ(next.Index(), fresh.Index());
    EXPECT_FALSE(fresh.IsValid());
    EXPECT_TRUE(next.IsValid());
}

}  // namespace
}  // namespace qv
