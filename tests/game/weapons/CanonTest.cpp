// The cannon: fire law, volley layout, following the pointer, statuses, animations and add-on, the contact
// rule with the immortal time, the shield, the wheels and the upgrade shake.
#include "WeaponsFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Haptics.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "game/app/AppContext.h"
#include "game/app/AudioController.h"
#include "game/effects/PowerUpEffect.h"
#include "game/weapons/CanonPlugin.h"

#include <algorithm>

namespace qv::test {
namespace {

class CanonTest : public WeaponsFixture {
protected:
    /// Holds the pointer over the cannon and runs `steps` fixed steps; returns the bullets each step fired.
    std::vector<int> FireSteps(int steps) {
        field->VertExtent = 1000;  // nothing leaves the top during the run
        HoldAtWorldX(canon->GetTransform()->Position().x);
        std::vector<int> fired;
        size_t before = LiveBullets().size();
        for (int i = 0; i < steps; ++i) {
            Frames(1);
            const size_t now = LiveBullets().size();
            fired.push_back(static_cast<int>(now - before));
            before = now;
        }
        return fired;
    }
    std::string TrackName() { return canon->Skeleton->GetAnimationState().CurrentName(0); }
};

struct LawCase {
    float fireSpeed;
    std::vector<int> volleySteps;  // 1-based fixed steps that fire
    std::vector<int> counts;       // bullets in each of those volleys
};

TEST_F(CanonTest, FireLawGivesVolleyStepsAndSizes) {
    // MaxSpeed 40, step 0.02 s. A due time must be strictly passed by the step's float game time:
    // - 5/s: 0.02 + 0.2 is exactly the float time of step 11, so each volley waits 11 steps (0.22 s)
    //   here (float rounding later in a run sometimes gives 10);
    // - 100/s and 50/s: the 0.025 s interval becomes 2 steps (0.04 s), one volley per step at most.
    const LawCase cases[] = {
        {5, {1, 12, 23, 34, 45}, {1, 1, 1, 1, 1}},
        {100, {1, 3, 5, 7, 9, 11}, {2, 3, 2, 3, 2, 3}},
        {50, {1, 3, 5, 7, 9, 11, 13, 15}, {1, 1, 1, 2, 1, 1, 1, 2}},
    };
    for (const LawCase& c : cases) {
        SCOPED_TRACE(c.fireSpeed);
        Restart();
        MakeCanon(0);
        canon->FireSpeed = c.fireSpeed;
        const int steps = c.volleySteps.back();
        const std::vector<int> fired = FireSteps(steps);
        std::vector<int> gotSteps, gotCounts;
        for (int i = 0; i < steps; ++i)
            if (fired[static_cast<size_t>(i)] > 0) {
                gotSteps.push_back(i + 1);
                gotCounts.push_back(fired[static_cast<size_t>(i)]);
            }
        EXPECT_EQ(gotSteps, c.volleySteps);
        EXPECT_EQ(gotCounts, c.counts);
    }
}

TEST_F(CanonTest, OddSpeedCarriesTheRemainderSoVolleysAverageTheAskedRate) {
    MakeCanon(0);
    canon->FireSpeed = 70;  // 1.75 bullets per volley on average
    const std::vector<int> fired = FireSteps(80);
    int total = 0;
    for (int n : fired) total += n;
    EXPECT_EQ(total, 70);  // 40 volleys in 80 steps
    EXPECT_LT(canon->OddSpeed(), canon->MaxSpeed);
}

TEST_F(CanonTest, VolleyStartsAtTheMuzzleAndFansOutOneWidthApart) {
    MakeCanon(0);
    play->GameStatus = START;  // nothing else fires or moves
    Frames(1);
    const Vec3 muzzle = canon->BulletEmiter->Position();
    canon->SpawnBullet(muzzle, 3);
    std::vector<Bullet*> bullets = LiveBullets();
    ASSERT_EQ(bullets.size(), 3u);
    const float w = bullets[0]->Width();
    EXPECT_FLOAT_EQ(w, WeaponTuning::BULLET_WIDTH * canon->_canonScale * 1.25f);
    for (Bullet* b : bullets) {
        EXPECT_FLOAT_EQ(b->GetTransform()->Position().x, muzzle.x);
        EXPECT_FLOAT_EQ(b->GetTransform()->Position().y, muzzle.y);
        EXPECT_FLOAT_EQ(b->GetTransform()->LocalScale().x, canon->_canonScale);
        EXPECT_EQ(b->GetTransform()->Parent(), field->GetTransform());
        EXPECT_FLOAT_EQ(b->Damage(), canon->FirePower);
        EXPECT_FLOAT_EQ(b->Velocity().y, canon->BulletVelocity.y);
    }
    Frames(6);  // past the 0.1 s fan-out
    std::vector<float> xs;
    for (Bullet* b : bullets) xs.push_back(b->GetTransform()->Position().x);
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], muzzle.x - w, 1e-5f);
    EXPECT_NEAR(xs[1], muzzle.x, 1e-5f);
    EXPECT_NEAR(xs[2], muzzle.x + w, 1e-5f);
    EXPECT_GT(bullets[0]->GetTransform()->Position().y, muzzle.y);  // climbing meanwhile
}

TEST_F(CanonTest, FollowsThePointerByTheStepFactorAndStopsWithItsEdgeAtTheScreenEdge) {
    MakeCanon(0);
    Frames(15);  // the reset's centring move is over
    const float y = canon->GetTransform()->Position().y;
    HoldAtWorldX(1.f);
    canon->FireSpeed = 0.001f;  // fires once, then not for a long while
    Frames(1);
    EXPECT_NEAR(canon->GetTransform()->Position().x, 0.6f, 1e-4f);  // 30 × 0.02 of the way
    for (float screenX : {100000.f, -100000.f}) {
        SCOPED_TRACE(screenX);
        Hold({screenX, 640});
        Frames(120);
        const float sign = screenX > 0 ? 1.f : -1.f;
        const Rect box = canon->BoxCollider->Bounds();
        EXPECT_NEAR(sign > 0 ? box.xMax() : box.x, sign * field->HorzExtent, 1e-4f);
        EXPECT_NEAR(canon->GetTransform()->Position().x, sign * (field->HorzExtent - canon->HalfWidth()),
                    1e-4f);
        EXPECT_FLOAT_EQ(canon->GetTransform()->Position().y, y);
        EXPECT_FLOAT_EQ(canon->Destination().y, y);
    }
}

TEST_F(CanonTest, ScaleMakesTheColliderAQuarterOfTheHalfWidth) {
    MakeCanon(4);
    EXPECT_NEAR(canon->BoxCollider->Bounds().width, field->HorzExtent / 4.f, 1e-5f);
    EXPECT_FLOAT_EQ(canon->GetTransform()->LocalScale().x, canon->_canonScale);
}

TEST_F(CanonTest, StatusDecidesFollowingAndFiring) {
    struct Case {
        Game_Status status;
        bool moves;
    };
    for (const Case c : {Case{WAIT, true}, Case{START, false}, Case{PAUSE, false}, Case{GAMEOVER, false}}) {
        SCOPED_TRACE(c.status);
        Restart();
        MakeCanon(0);
        field->VertExtent = 1000;
        Frames(12);  // the reset's centring move is over
        HoldAtWorldX(0);
        Frames(3);  // fires at once; the next volley is due 0.22 s later
        ASSERT_EQ(LiveBullets().size(), 1u);
        ASSERT_TRUE(canon->Shooting());

        play->GameStatus = c.status;
        HoldAtWorldX(1.5f);
        Frames(3);
        EXPECT_EQ(LiveBullets().size(), 1u);
        EXPECT_FALSE(canon->Shooting());
        EXPECT_EQ(TrackName(), canon->IdleName);
        EXPECT_FLOAT_EQ(canon->TimeSpawn(), 0.f);
        EXPECT_EQ(canon->GetTransform()->Position().x > 0.5f, c.moves);

        // Back to play: the next volley is due at once, not 0.22 s after the last one.
        play->GameStatus = PLAYING;
        Frames(1);
        EXPECT_EQ(LiveBullets().size(), 2u);
        EXPECT_TRUE(canon->Shooting());
    }
}

TEST_F(CanonTest, ReleasingThePointerStopsFiringAndShowsIdle) {
    MakeCanon(9);
    ASSERT_TRUE(canon->CanonPlugin);
    EXPECT_FALSE(canon->CanonPlugin->GetGameObject()->ActiveSelf());
    HoldAtWorldX(0);
    Frames(1);
    EXPECT_EQ(TrackName(), "fire_01");
    EXPECT_TRUE(canon->CanonPlugin->GetGameObject()->ActiveSelf());
    Release();
    Frames(1);
    EXPECT_FALSE(canon->Shooting());
    EXPECT_EQ(TrackName(), "idle");
    EXPECT_FALSE(canon->CanonPlugin->GetGameObject()->ActiveSelf());
    HoldAtWorldX(0);
    Frames(1);
    canon->Reset();  // a reset forces idle and hides the add-on
    EXPECT_FALSE(canon->Shooting());
    EXPECT_EQ(TrackName(), "idle");
    EXPECT_FALSE(canon->CanonPlugin->GetGameObject()->ActiveSelf());
}

TEST_F(CanonTest, SteeringKeysMoveAtASteadySpeedFireWhileHeldAndStopAtTheEdge) {
    MakeCanon(0);
    field->VertExtent = 1000;
    Frames(15);  // the reset's centring move is over
    auto steer = [&](float axis, bool fire) {
        InputFrame input;
        input.moveAxis = axis;
        input.fireHeld = fire;
        app->SetInput(input);
    };
    steer(1, true);
    Frames(10);  // past the follow law's first steps: a steady pace
    const float x0 = canon->GetTransform()->Position().x;
    Frames(5);
    const float pace = (canon->GetTransform()->Position().x - x0) / (5 * STEP);
    EXPECT_NEAR(pace, Canon::KEY_SPEED * field->HorzExtent, 1e-3f);
    EXPECT_TRUE(canon->Shooting());
    EXPECT_GT(LiveBullets().size(), 0u);

    Frames(200);  // held against the wall: the collider's edge rests on the screen edge
    EXPECT_NEAR(canon->BoxCollider->Bounds().xMax(), field->HorzExtent, 1e-4f);

    steer(-0.5f, true);  // half a stick's deflection goes half as fast
    Frames(10);
    const float x1 = canon->GetTransform()->Position().x;
    Frames(5);
    EXPECT_NEAR((canon->GetTransform()->Position().x - x1) / (5 * STEP),
                -0.5f * Canon::KEY_SPEED * field->HorzExtent, 1e-3f);

    steer(0, false);
    Frames(1);
    EXPECT_FALSE(canon->Shooting());
    const float rest = canon->GetTransform()->Position().x;
    Frames(30);
    EXPECT_FLOAT_EQ(canon->GetTransform()->Position().x, rest);  // a released key stops it at once

    steer(0, true);  // fire in place (Up, or a controller's A)
    Frames(2);
    EXPECT_TRUE(canon->Shooting());
}

TEST_F(CanonTest, TemplatesCarryTheirAddOnAndSlots) {
    for (int id = 0; id < WeaponTuning::CANON_COUNT; ++id) {
        SCOPED_TRACE(id);
        MakeCanon(id);
        EXPECT_EQ(canon->CanonId, id);
        EXPECT_EQ(canon->Bullet, BulletPrefab());
        EXPECT_FLOAT_EQ(canon->MaxSpeed, 40.f);
        EXPECT_TRUE(canon->LeftWheel);
        EXPECT_TRUE(canon->RightWheel);
        EXPECT_EQ(canon->GetGameObject()->Tag(), "canon");
        EXPECT_EQ(canon->GetGameObject()->Layer(), Layers::CANON);
        EXPECT_TRUE(canon->BoxCollider->IsTrigger());
        const CanonAddon addon = CanonAddonOf(id);
        EXPECT_EQ(static_cast<bool>(canon->CanonPlugin), addon != CanonAddon::None);
        EXPECT_EQ(static_cast<bool>(canon->LeftArm), addon == CanonAddon::Laser);
        EXPECT_EQ(static_cast<bool>(canon->RightArm), addon == CanonAddon::Laser);
        Destroy(canon->GetGameObject());
    }
    EXPECT_EQ(CanonAddonOf(7), CanonAddon::Laser);
    EXPECT_EQ(CanonAddonOf(8), CanonAddon::Laser);
    EXPECT_EQ(CanonAddonOf(9), CanonAddon::Rockets);
    EXPECT_EQ(CanonAddonOf(10), CanonAddon::Rockets);
}

TEST_F(CanonTest, UnknownAnimationClearsTheTracksAndPlayGoesOn) {
    MakeCanon(0);
    canon->IdleName = "no_such_animation";
    canon->Reset();
    EXPECT_EQ(canon->Skeleton->GetAnimationState().GetCurrent(0), nullptr);
    HoldAtWorldX(0);
    Frames(2);
    EXPECT_EQ(TrackName(), "fire_01");
    Release();
    Frames(2);
    EXPECT_EQ(canon->Skeleton->GetAnimationState().GetCurrent(0), nullptr);
}

TEST_F(CanonTest, ContactRuleLosesTheRunOnlyWhenUnprotectedAndPlaying) {
    auto* audio = GameObject::Create("Audio")->AddComponent<AudioController>();
    AppContext::Get().AudioController = audio;
    auto* haptics = dynamic_cast<RecordingHaptics*>(&Haptics::Current());
    ASSERT_NE(haptics, nullptr);

    GameObject* bomb = GameObject::Create("Bomb");
    bomb->SetTag("bomb");
    auto* bombCollider = bomb->AddComponent<CircleCollider2D>();
    GameObject* other = GameObject::Create("Other");
    auto* otherCollider = other->AddComponent<CircleCollider2D>();
    struct Case {
        float immortal;
        Game_Status status;
        bool ball, bomb;
        bool lost;
    };
    const Case cases[] = {
        {0.3f, PLAYING, true, false, false}, {0.1f, PLAYING, true, false, true},
        {0.f, PLAYING, true, false, true},   {0.f, PLAYING, false, true, true},
        {0.f, PLAYING, false, false, false}, {0.f, WAIT, true, false, false},
        {0.f, START, false, true, false},
    };
    MakeCanon(0);
    Ball* ball = MakeBall({-2, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.immortal << " status " << c.status << " ball " << c.ball);
        haptics->Clear();
        play->GameStatus = c.status;
        canon->TimeImmortal = c.immortal;
        Collider2D* with = c.ball ? static_cast<Collider2D*>(ball->CircleCollider.Get())
                                  : (c.bomb ? static_cast<Collider2D*>(bombCollider) : otherCollider);
        canon->OnTriggerEnter2D(with);
        EXPECT_EQ(play->GameStatus == GAMEOVER, c.lost);
        EXPECT_EQ(haptics->Calls().size(), c.lost ? 1u : 0u);
    }
}

TEST_F(CanonTest, BallFallingOnTheCannonLosesTheRun) {
    MakeCanon(0);
    Frames(1);
    const Vec3 at = canon->GetTransform()->Position();
    MakeBall({at.x, at.y + 1.5f});
    for (int i = 0; i < 100 && play->GameStatus == PLAYING; ++i) Frames(1);
    EXPECT_EQ(play->GameStatus, GAMEOVER);
}

TEST_F(CanonTest, ImmortalTimeCountsDownAndTheShieldFollowsInEveryStatus) {
    MakeCanon(0);
    play->GameStatus = START;
    canon->TimeImmortal = 0.1f;
    Frames(1);
    EXPECT_NEAR(canon->TimeImmortal, 0.08f, 1e-6f);
    EXPECT_TRUE(shield->ActiveSelf());
    EXPECT_EQ(shield->GetTransform()->Position(), canon->GetTransform()->Position());
    Frames(5);
    EXPECT_FLOAT_EQ(canon->TimeImmortal, 0.f);
    EXPECT_FALSE(shield->ActiveSelf());
}

TEST_F(CanonTest, WheelsTurnWithTheBonesPlace) {
    MakeCanon(0);
    Frames(15);
    HoldAtWorldX(-1.2f);
    Frames(40);
    for (const SkeletonSlotRef* wheel : {&canon->LeftWheel, &canon->RightWheel}) {
        Bone& bone = wheel->Get()->GetBone();
        ASSERT_TRUE(bone.HasRotationOverride());
        EXPECT_NEAR(bone.Rotation(), -140.f * bone.WorldPosition().x, 1e-3f);
        EXPECT_GT(bone.Rotation(), 0.f);  // left of the centre: turned anticlockwise
    }
}

TEST_F(CanonTest, UpgradeShakesBackToItsScaleEvenWhenRepeatedAndFlashes) {
    MakeCanon(0);
    const float scale = canon->_canonScale;
    canon->PowerUp();
    Frames(3);  // in the middle of the shake
    canon->PowerUp();
    Frames(2);
    EXPECT_EQ(Engine::Current().FindObjectsOfType<PowerUpEffect>().size(), 2u);
    Frames(30);
    EXPECT_FLOAT_EQ(canon->GetTransform()->LocalScale().x, scale);
    EXPECT_FLOAT_EQ(canon->GetTransform()->LocalScale().y, scale);
    EXPECT_TRUE(Engine::Current().FindObjectsOfType<PowerUpEffect>().empty());  // flashes removed themselves
}

}  // namespace
}  // namespace qv::test
