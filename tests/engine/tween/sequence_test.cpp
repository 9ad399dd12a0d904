/*
 * Builds timelines out of tweens, intervals and callbacks, steps the fixture's engine by
 * hand-picked frame lengths, and compares the values and the callback log with the expected
 * timeline. The frame lengths are binary fractions, so their sums are exact and many results can
 * be compared with plain equality. The later tests cover sequences that end early, through a kill,
 * a completion or a lost target, and tweens that a sequence refuses to take.
 */
#include "tween_fixture.h"

namespace qv {
namespace {

using Strings = std::vector<std::string>;

class SequenceTest : public TweenTest {
protected:
    float x = 0, y = 0;
    // The null target ties the tween to no object's lifetime. The start is read from x when the
    // tween begins, so a second MoveX in one sequence carries on from where the first ended.
    TweenHandle MoveX(float to, float duration) {
        return Tween::To(
                   nullptr, [this] { return x; }, [this](float v) { x = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
    TweenHandle MoveY(float to, float duration) {
        return Tween::To(
                   nullptr, [this] { return y; }, [this](float v) { y = v; }, to, duration)
            .SetEase(Ease::Linear);
    }
};

// The timeline is: wait to 0.5, x from 0.5 to 1.5, callback at 1.5, y up from 0.5 to 1.0, y back
// from 1.75 to 2.0, and a last wait to 2.5, which is the tenth frame.
TEST_F(SequenceTest, IntervalsTweensAndCallbacksFollowTheTimeline) {
    SequenceHandle s = Tween::NewSequence();
    s.AppendInterval(0.5f)
        .Append(MoveX(1, 1).OnComplete(Note("x-done")))
        .AppendCallback(Note("callback"))  // same moment as the end of x: runs after it
        .Join(MoveY(2, 0.5f))              // with the tween added last: x, at 0.5
        .Insert(1.75f, MoveY(0, 0.25f).OnStart(Note("y-back")))
        .AppendInterval(0.5f);
    s.OnComplete(Note("sequence"));
    std::vector<std::pair<float, float>> got;
    for (int i = 0; i < 10; ++i) {
        Frame(0.25f);
        got.emplace_back(x, y);
        // The sixth frame ends at 1.5 s, the moment shared by the end of x and the callback; both
        // must be logged by then, in this order.
        if (i == 5) {
            EXPECT_EQ(log, (Strings{"x-done", "callback"}));
        }
    }
    const std::vector<std::pair<float, float>> want = {{0, 0}, {0, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 2},
                                                       {1, 2}, {1, 2}, {1, 0},     {1, 0},    {1, 0}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(log, (Strings{"x-done", "callback", "y-back", "sequence"}));
    EXPECT_FALSE(s.IsValid());
}

TEST_F(SequenceTest, LongFrameHandsOverBetweenTweensInOrder) {
    std::vector<float> startsSeen;
    SequenceHandle s = Tween::NewSequence();
    s.Append(MoveX(1, 1).OnComplete(Note("a")));
    s.AppendCallback(Note("between"));
    s.Append(MoveX(3, 1).OnStart([&] { startsSeen.push_back(x); }).OnComplete(Note("b")));
    // This covers all of the first move and half of the second, so x is halfway from 1 to 3.
    Frame(1.5f);
    EXPECT_EQ(startsSeen, std::vector<float>{1});  // b started from a's end, inside the same frame
    EXPECT_FLOAT_EQ(x, 2);
    EXPECT_EQ(log, (Strings{"a", "between"}));
    Frame(0.75f);  // 0.25 s past the end of the sequence: lost to no one, the sequence just ends
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(log, (Strings{"a", "between", "b"}));
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheCapturedStarts) {
    // A sweep: wait, out to -30, across to +30, back to 0; repeated without end.
    auto* pivot = GameObject::Create("pivot");
    Transform* t = pivot->GetTransform();
    SequenceHandle s = Tween::NewSequence();
    s.AppendInterval(0.5f)
        .Append(TweenLocalRotate(t, -30, 0.5f))
        .Append(TweenLocalRotate(t, 30, 1.f))
        .Append(TweenLocalRotate(t, 0, 0.5f));
    s.SetLoops(-1).OnStepComplete(Note("sweep"));
    std::vector<float> first, second;
    // One pass lasts 0.5 + 0.5 + 1 + 0.5 = 2.5 s, exactly ten frames; entry i holds the rotation
    // at (i + 1) · 0.25 s.
    for (int i = 0; i < 10; ++i) {
        Frame(0.25f);
        first.push_back(t->LocalRotation());
    }
    for (int i = 0; i < 10; ++i) {
        Frame(0.25f);
        second.push_back(t->LocalRotation());
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(first[1], 0.f);  // still waiting at 0.5
    EXPECT_EQ(first[3], -30.f);
    EXPECT_EQ(first[7], 30.f);
    EXPECT_EQ(first[9], 0.f);
    EXPECT_EQ(log, (Strings{"sweep", "sweep"}));
    // One frame across a loop boundary lands where the same phase lands.
    Frame(2.5f + 0.75f);
    // A jump of 3.25 s is one whole pass plus 0.75 s, the phase recorded by the third frame.
    EXPECT_EQ(t->LocalRotation(), first[2]);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, YoyoPlaysTheTimelineBackAndCallbacksFireBothWays) {
    SequenceHandle s = Tween::NewSequence();
    s.Append(MoveX(1, 1)).InsertCallback(0.5f, Note("mid")).Append(MoveY(1, 1));
    // Each leg lasts 2 s. The callback at 0.5 is passed at 0.5 s on the way out and at 2 + 1.5 =
    // 3.5 s on the way back, hence two "mid" entries.
    s.SetLoops(2, LoopType::Yoyo).OnComplete(Note("done"));
    std::vector<std::pair<float, float>> got;
    for (int i = 0; i < 8; ++i) {
        Frame(0.5f);
        got.emplace_back(x, y);
    }
    const std::vector<std::pair<float, float>> want = {{0.5f, 0}, {1, 0}, {1, 0.5f}, {1, 1},
                                                       {1, 0.5f}, {1, 0}, {0.5f, 0}, {0, 0}};
    EXPECT_EQ(got, want);
    EXPECT_EQ(log, (Strings{"mid", "mid", "done"}));
}

TEST_F(SequenceTest, PrependIntervalShiftsEverythingAndDelayedCallWaits) {
    SequenceHandle s = Tween::NewSequence();
    s.Append(MoveX(1, 0.5f)).PrependInterval(0.5f);
    Tween::DelayedCall(0.75f, Note("later"));
    Frame(0.5f);
    EXPECT_EQ(x, 0.f);
    EXPECT_TRUE(log.empty());
    Frame(0.25f);
    // The move now runs from 0.5 to 1.0 s, so at 0.75 s it is halfway, the same moment at which
    // the delayed call fires.
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(log, Strings{"later"});
}

TEST_F(SequenceTest, CompleteAndKillFromInside) {
    SequenceHandle s = Tween::NewSequence();
    s.Append(MoveX(1, 1)).AppendCallback(Note("cb")).Append(MoveY(1, 1));
    s.OnComplete(Note("done"));
    // No frame has run yet, so completing must itself play both moves to their ends and fire the
    // callback between them.
    s.Complete();
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 1.f);
    EXPECT_EQ(log, (Strings{"cb", "done"}));

    log.clear();
    x = y = 0;
    SequenceHandle k = Tween::NewSequence();
    k.Append(MoveX(1, 1))
        .AppendCallback([&] {
            log.push_back("stop");
            k.Kill();
        })
        .Append(MoveY(1, 1));
    k.OnComplete(Note("never"));
    // The callback sits at 1 s; the remaining 0.5 s of this frame must not leak into the y move
    // after the kill.
    Frame(1.5f);
    Frame(1.f);
    EXPECT_EQ(log, Strings{"stop"});
    EXPECT_EQ(y, 0.f);
}

TEST_F(SequenceTest, KillingTheSequenceFromAChildSilencesTheChildToo) {
    SequenceHandle s = Tween::NewSequence();
    s.Append(MoveX(1, 0.5f)
                 .SetLoops(2)
                 .OnStepComplete([&] {
                     log.push_back("leg");
                     s.Kill();
                 })
                 .OnComplete(Note("child done")));
    s.OnComplete(Note("sequence done"));
    Frame(2.f);  // both legs inside one frame: the first leg's callback kills everything
    EXPECT_EQ(log, Strings{"leg"});
    EXPECT_FALSE(s.IsValid());
}

TEST_F(SequenceTest, EndsQuietlyWhenATweenInsideLosesItsTarget) {
    // The sequence has no target of its own here; it ends because the tween inside it is bound to
    // the destroyed object's transform.
    auto* go = GameObject::Create("sprite");
    SequenceHandle s = Tween::NewSequence();
    s.Append(TweenScale(go->GetTransform(), 2.f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback(Note("destroy me"));
    s.OnComplete(Note("done"));
    Frame(0.25f);
    Destroy(go);
    Frame(0.25f);
    // Without the loss of the target this frame would pass the callback at 1 s and complete the
    // sequence.
    Frame(1.f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsValid());
    EXPECT_EQ(Tweens().LiveCount(), 0u);
}

TEST_F(SequenceTest, RefusesTweensThatCannotBePlaced) {
    TweenHandle running = MoveX(5, 10);
    Frame(0.5f);  // started: its start value is taken
    TweenHandle fresh = MoveY(1, 1);
    SequenceHandle s = Tween::NewSequence();
    // The first is refused because it has started, the second because a sequence cannot hold
    // itself; only the third is placed.
    s.Append(running).Append(s).Append(fresh);
    SequenceHandle other = Tween::NewSequence();
    other.Append(fresh);  // already placed in s
    EXPECT_EQ(other.GetSequence()->Children().size(), 0u);
    Frame(0.5f);
    s.Append(MoveY(9, 1));  // s has started: refused, and the refused tween still plays on its own
    ASSERT_NE(s.GetSequence(), nullptr);
    EXPECT_EQ(s.GetSequence()->Children().size(), 1u);
    // The placed move is half done after one frame of s; the refused one has had no frame yet and
    // so has not touched y.
    EXPECT_FLOAT_EQ(y, 0.5f);
    EXPECT_TRUE(running.IsActive());
}

}  // namespace
}  // namespace qv
