/*
 * Feeds the engine chosen frame times and checks what each frame does: how many fixed steps run,
 * what the clock reads, and in which frame a waiting routine goes on. Small behaviours count or
 * note things while Frame runs, with Time::frameCount() as the time stamp, and the tests compare
 * the notes afterwards. Routines belong to the behaviour that starts them, so several tests stop,
 * deactivate or destroy that owner and then run enough frames to show that nothing resumes. The
 * last tests cover the random source, background scene loading and the state hash.
 */
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace qv {
namespace {

struct Counter : Behaviour {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

// stepsPerFrame holds one entry for each of the frames.
struct StepCase { float dt; int frames; std::vector<int> stepsPerFrame; };

TEST(FixedSteps, StepsPerFrameForFrameTimes) {
    // Steps are 0.02 s long and the remainder carries over. At 1/60 s the first frame is too short
    // for a step, and the next five each complete one, reaching 0.1 s. The seventh ends at about
    // 0.117 s, short of the sixth step at 0.12 s. At 0.25 s, 12.5 steps are due per frame, hence
    // 12 and then 13.
    const StepCase cases[] = {
        {1 / 60.f, 7, {0, 1, 1, 1, 1, 1, 0}},
        {0.02f, 4, {1, 1, 1, 1}},
        {0.25f, 2, {12, 13}},
        {1.0f, 2, {12, 13}},  // a stall is clamped to 0.25 s of game time: no spiral
        {0.05f, 4, {2, 3, 2, 3}},
        {0.f, 3, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Engine e;
        auto* counter = GameObject::Create("c")->AddComponent<Counter>();
        std::vector<int> got;
        for (int i = 0; i < c.frames; ++i) {
            int before = counter->fixed;
            e.Frame(c.dt);
            got.push_back(counter->fixed - before);
            EXPECT_EQ(e.FixedStepsLastFrame(), got.back());
        }
        EXPECT_EQ(got, c.stepsPerFrame) << "dt " << c.dt;
    }
}

TEST(FixedSteps, TimeReadsFixedTimeInsideAStep) {
    Engine e;
    struct Reader : Behaviour {
        std::vector<float> fixedTimes, deltas;
        // Inside a step the clock reads the step's own time and length, not the frame's.
        void FixedUpdate() override { fixedTimes.push_back(Time::time()); deltas.push_back(Time::deltaTime()); }
    };
    auto* r = GameObject::Create("r")->AddComponent<Reader>();
    e.Frame(0.05f);
    ASSERT_EQ(r->fixedTimes.size(), 2u);
    EXPECT_FLOAT_EQ(r->fixedTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(r->fixedTimes[1], 0.04f);
    EXPECT_FLOAT_EQ(r->deltas[0], 0.02f);
    // The frame's values are back after the steps: 0.05, not the 0.04 of the last step. The 0.01 s
    // between them waits for the next frame.
    EXPECT_FLOAT_EQ(Time::time(), 0.05f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
}

// resumes staying at 0 is how the tests see that a wait was cut short; resumedFrame is -1 until
// then.
struct Waiter : Behaviour {
    float seconds = 0;
    long resumedFrame = -1;
    int resumes = 0;
    Routine Wait() {
        co_await WaitSeconds(seconds);
        resumedFrame = Time::frameCount();
        ++resumes;
    }
};

// Example: with dt 0.1 and a start in frame 2, the clock reads 0.2 and a wait of 0.07 is due at
// 0.27. Frame 3, at 0.3, is the first to reach it. A wait of 0 still takes until the next frame.
struct ResumeCase { float dt; float wait; long startFrame; long resumeFrame; };

TEST(Routines, WaitSecondsResumesAtTheFirstFrameDue) {
    // Started in frame startFrame's Update; resumes in the routine phase of the first frame whose time
    // has reached start + wait, never in the frame it was started in.
    const ResumeCase cases[] = {
        {1 / 60.f, 0.5f, 1, 31},
        {1 / 60.f, 1.5f, 1, 91},
        {0.25f, 1.0f, 1, 5},
        {0.1f, 0.07f, 2, 3},
        {1 / 30.f, 0.f, 1, 2},
        {0.02f, 0.03f, 1, 3},
    };
    for (const auto& c : cases) {
        Engine e;
        auto* w = GameObject::Create("w")->AddComponent<Waiter>();
        w->seconds = c.wait;
        // Runs startFrame - 1 frames before the Starter exists, so that its first Update falls in
        // startFrame.
        for (long f = 1; f < c.startFrame; ++f) e.Frame(c.dt);
        struct Starter : Behaviour {
            Waiter* w = nullptr;
            bool done = false;
            // The flag limits it to one start; otherwise each Update would begin another wait.
            void Update() override { if (!done) { done = true; w->StartRoutine(w->Wait()); } }
        };
        GameObject::Create("s")->AddComponent<Starter>()->w = w;
        // The cap ends the loop if the routine never resumes, and the check below then fails on
        // -1. The longest case needs 91 frames.
        for (int i = 0; i < 200 && w->resumes == 0; ++i) e.Frame(c.dt);
        EXPECT_EQ(w->resumedFrame, c.resumeFrame) << "dt " << c.dt << " wait " << c.wait;
    }
}

TEST(Routines, NextFrameEndOfFrameAndWaitUntil) {
    Engine e;
    struct R : Behaviour {
        std::vector<std::string> log;
        bool flag = false;
        Routine Run() {
            log.push_back("start@" + std::to_string(Time::frameCount()));
            co_await NextFrame();
            log.push_back("next@" + std::to_string(Time::frameCount()));
            co_await EndOfFrame();
            log.push_back("eof@" + std::to_string(Time::frameCount()));
            co_await WaitUntil([this] { return flag; });
            log.push_back("until@" + std::to_string(Time::frameCount()));
        }
    };
    auto* r = GameObject::Create("r")->AddComponent<R>();
    e.Frame(0.01f);
    // The body runs at once, up to its first co_await, so "start" carries frame 1 although no
    // frame is running.
    r->StartRoutine(r->Run());
    e.Frame(0.01f);
    e.Frame(0.01f);
    r->flag = true;
    e.Frame(0.01f);
    // The next-frame wait and the end-of-frame wait both finish within frame 2. In frame 3 the
    // flag is still false; it is set after that frame, so the condition is first met in frame 4.
    EXPECT_EQ(r->log, (std::vector<std::string>{"start@1", "next@2", "eof@2", "until@4"}));
}

TEST(Routines, StoppedByDeactivationDestructionAndStop) {
    Engine e;
    auto* w = GameObject::Create("w")->AddComponent<Waiter>();
    w->seconds = 0.05f;
    w->StartRoutine(w->Wait());
    EXPECT_EQ(e.RoutineCount(), 1u);
    w->GetGameObject()->SetActive(false);
    // Switching the owner on again does not bring the routine back. The ten frames below cover 0.2
    // s, well past the 0.05 s wait.
    w->GetGameObject()->SetActive(true);
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    EXPECT_EQ(w->resumes, 0) << "deactivation ends routines";

    uint64_t id = w->StartRoutine(w->Wait());
    w->StopRoutine(id);
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    EXPECT_EQ(w->resumes, 0);

    w->StartRoutine(w->Wait());
    Destroy(w->GetGameObject());
    for (int i = 0; i < 10; ++i) e.Frame(0.02f);
    EXPECT_EQ(e.RoutineCount(), 0u);

    // An inactive owner cannot start routines.
    auto* off = GameObject::Create("off")->AddComponent<Waiter>();
    off->GetGameObject()->SetActive(false);
    // 0 in place of a routine id means that nothing was started.
    EXPECT_EQ(off->StartRoutine(off->Wait()), 0u);
}

TEST(Routines, ARoutineMayStopAllRoutinesOfItsOwnerAndRestartItself) {
    Engine e;
    struct Looper : Behaviour {
        int turns = 0;
        Routine Loop() {
            co_await WaitSeconds(0.1f);
            ++turns;
            StopAllRoutines();  // includes this one: it must end safely at its next suspension
            // Must come after StopAllRoutines, which would otherwise stop the new routine as well.
            // The third turn starts no successor, so the count ends at 0.
            if (turns < 3) StartRoutine(Loop());
        }
    };
    auto* l = GameObject::Create("l")->AddComponent<Looper>();
    l->StartRoutine(l->Loop());
    for (int i = 0; i < 60; ++i) e.Frame(0.02f);
    EXPECT_EQ(l->turns, 3);
    EXPECT_EQ(e.RoutineCount(), 0u);
}

// A routine that starts another one is still running underneath it: when the inner one stops (or
// deactivates) the outer's owner, the outer must end at its next suspension, not be freed mid-run.
TEST(Routines, ARoutineStoppedFromOneItStartedEndsSafely) {
    Engine e;
    // Stops its victim's routines before its own first suspension, that is, while the caller's
    // StartRoutine is still running.
    struct Inner : Behaviour {
        Ref<Behaviour> victim;
        bool deactivate = false;
        Routine Run() {
            if (Behaviour* v = victim.Get()) {
                if (deactivate)
                    v->GetGameObject()->SetActive(false);
                else
                    v->StopAllRoutines();
            }
            co_await NextFrame();
        }
    };
    struct Outer : Behaviour {
        Ref<Inner> inner;
        std::vector<int> trail;
        Routine Run() {
            // Lives in the coroutine's frame, so the loop after the inner start would read freed
            // memory if stopping had destroyed that frame at once.
            std::vector<int> local{1, 2, 3};
            co_await NextFrame();
            if (Inner* i = inner.Get()) i->StartRoutine(i->Run());
            for (int v : local) trail.push_back(v);  // the frame must still be alive here
            co_await NextFrame();
            trail.push_back(99);  // never reached: the routine was stopped
        }
    };
    for (bool deactivate : {false, true}) {
        SCOPED_TRACE(deactivate ? "owner deactivated" : "owner's routines stopped");
        auto* inner = GameObject::Create("inner")->AddComponent<Inner>();
        auto* outer = GameObject::Create("outer")->AddComponent<Outer>();
        inner->victim = outer;
        inner->deactivate = deactivate;
        outer->inner = inner;
        outer->StartRoutine(outer->Run());
        for (int i = 0; i < 5; ++i) e.Frame(0.02f);
        // 1, 2, 3 shows that the outer routine ran on to its next co_await after being stopped,
        // and the missing 99 that it went no further.
        EXPECT_EQ(outer->trail, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(e.RoutineCount(), 0u);
    }
}

TEST(Random, BoundsAndDeterminism) {
    RandomSource a(42), b(42);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
    RandomSource r(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(1, 5);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 5) << "integer upper bound is excluded";
        // Both ends have to turn up: without this, a generator that never gave 1 or 4 would pass
        // the bounds checks.
        sawLow |= v == 1;
        sawHigh |= v == 4;
        float f = r.Range(1.55f, 1.6f);
        ASSERT_GE(f, 1.55f);
        ASSERT_LE(f, 1.6f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(r.Range(3, 3), 3) << "equal bounds give the bound";
    // With reversed bounds the first one is returned.
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
    int counts[2] = {};
    for (int i = 0; i < 10000; ++i) counts[r.Range(0, 2)]++;
    // For 10000 even draws the standard deviation is 50, so 300 is a wide margin, and the fixed
    // seed gives the same counts on each run.
    EXPECT_NEAR(counts[0], 5000, 300);
}

TEST(Scenes, BackgroundLoadFrameCountingAndSurvivors) {
    Engine e;
    std::vector<std::string> built;
    e.Scenes().Register("A", [&] { built.push_back("A"); GameObject::Create("a-object"); });
    e.Scenes().Register("B", [&] { built.push_back("B"); GameObject::Create("b-object"); });
    e.Scenes().LoadScene("A");
    auto* keeper = GameObject::Create("keeper");
    DontDestroyOnLoad(keeper);
    auto* keeperChild = GameObject::Create("keeper-child", keeper->GetTransform());
    Ref<GameObject> child(keeperChild);
    e.Frame(0.01f);  // frame 1

    struct Switcher : Behaviour {
        std::vector<std::pair<long, bool>> notes;
        Routine Run() {
            auto op = Engine::Current().Scenes().LoadSceneAsync("B");
            bool done = false;
            do {
                done = op->isDone;
                notes.emplace_back(Time::frameCount(), done);
                // Waits even after the load was seen as done, so the note behind the loop falls
                // one frame later.
                co_await NextFrame();
            } while (!done);
            notes.emplace_back(Time::frameCount(), true);
        }
    };
    // The routine sits on the kept object; on an object of scene A it would end with that scene.
    auto* s = keeper->AddComponent<Switcher>();
    s->StartRoutine(s->Run());  // requested in frame 1
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "A");
    e.Frame(0.01f);  // frame 2: still loading; the new scene replaces the old at its end
    EXPECT_EQ(e.Scenes().ActiveScene()->Name(), "B");
    e.Frame(0.01f);  // frame 3: the routine notes the load done
    e.Frame(0.01f);  // frame 4: the routine goes on
    // Frame 2 still notes false because the routine looks before the scenes are exchanged at the
    // end of that frame.
    EXPECT_EQ(s->notes, (std::vector<std::pair<long, bool>>{{1, false}, {2, false}, {3, true}, {4, true}}));
    EXPECT_EQ(built, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(child) << "children of a kept object survive";
    bool sawA = false, sawB = false;
    for (auto& go : e.Objects()) {
        // The list can hold empty entries.
        if (!go) continue;
        sawA |= go->Name() == "a-object";
        sawB |= go->Name() == "b-object";
    }
    EXPECT_FALSE(sawA);
    EXPECT_TRUE(sawB);
}

TEST(StateHash, SameInputsSameHashAndMovesChangeIt) {
    // Each run builds and drops its own Engine, so equal hashes cannot come from state carried
    // over.
    auto run = [](float x) {
        Engine e(EngineConfig{.seed = 9});
        auto* go = GameObject::Create("g");
        go->GetTransform()->SetLocalPosition({x, 0, 0});
        Random::Range(0, 10);
        e.Frame(1 / 60.f);
        return e.StateHash();
    };
    EXPECT_EQ(run(1), run(1));
    // A shift of 0.0001 has to show, so positions may not be rounded coarsely before hashing.
    EXPECT_NE(run(1), run(1.0001f));
}

}  // namespace
}  // namespace qv
