// The laser: hands on the arm bones, the mirrored sweeps, the ray to the first ball and the marker at the
// beam's end, the beam's and the marker's damage rules, and nothing while the add-on is hidden.
#include "AddonsFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/tween/Tween.h"
#include "game/weapons/LaserHit.h"
#include "game/weapons/LazeBullet.h"
#include "game/weapons/LazeLine.h"

namespace qv::test {
namespace {

class LaserTest : public AddonsFixture {
protected:
    void SetUp() override {
        AddonsFixture::SetUp();
        MakeCanon(7);
        canon->FirePower = 4;
        laser = dynamic_cast<LazeBullet*>(canon->CanonPlugin.Get());
        ASSERT_NE(laser, nullptr);
        left = laser->LeftLaze.Get();
        right = laser->RightLaze.Get();
        ASSERT_TRUE(left && right);
    }
    LaserHit* Marker(LazeLine* line) const { return line->LaserHit->GetComponent<LaserHit>(); }
    static Vec2 At(const GameObject* go) {
        const Vec3 p = go->GetTransform()->Position();
        return {p.x, p.y};
    }
    float PivotAngle(LazeLine* line) const { return line->GetTransform()->Parent()->LocalRotation(); }

    LazeBullet* laser = nullptr;
    LazeLine* left = nullptr;
    LazeLine* right = nullptr;
};

TEST_F(LaserTest, HandsFollowTheArmBones) {
    laser->SetVisible(true);
    HoldAtWorldX(1.5f);  // the cannon slides, the bones go with it
    Frames(20);
    for (auto [hand, arm] : {std::pair{laser->HandLeft.Get(), &canon->LeftArm},
                             std::pair{laser->HandRight.Get(), &canon->RightArm}}) {
        ASSERT_TRUE(arm->Get());
        const Vec2 bone = arm->Get()->GetBone().WorldPosition();
        const Vec2 p = At(hand->GetGameObject());
        EXPECT_NEAR(p.x, bone.x, 1e-3f);
        EXPECT_NEAR(p.y, bone.y, 1e-3f);
    }
    EXPECT_GT(At(laser->HandLeft->GetGameObject()).x, 0.5f);
    EXPECT_LT(At(laser->HandLeft->GetGameObject()).x, At(laser->HandRight->GetGameObject()).x);
}

TEST_F(LaserTest, BeamsSweepMirroredForever) {
    // The sweep starts at the first showing: wait 0.5, out 0.5, across 1, back 0.5, from the start; hiding
    // does not stop it.
    Frames(10);
    EXPECT_FLOAT_EQ(PivotAngle(left), 0.f);
    laser->SetVisible(true);
    struct Sample {
        int frames;  // frames to run before the sample
        float leftAngle;
    };
    const Sample samples[] = {{25, 0.f}, {25, 30.f}, {50, -30.f}, {25, 0.f}, {25, 0.f}, {25, 30.f}};
    for (const Sample& s : samples) {
        Frames(s.frames);
        laser->SetVisible(s.leftAngle >= 0);
        EXPECT_NEAR(PivotAngle(left), s.leftAngle, 3.f);
        EXPECT_NEAR(PivotAngle(right), -s.leftAngle, 3.f);
    }
    // Swinging out to the left turns the left beam's up direction to the left.
    EXPECT_LT(left->GetTransform()->Up().x, -0.4f);
}

TEST_F(LaserTest, BeamEndsOnTheFirstBallOrAtFullLength) {
    laser->SetVisible(true);
    Frames(2);
    // Nothing in the way: the marker at full length and the beam drawn to it.
    for (LazeLine* line : {left, right}) {
        EXPECT_EQ(line->LaserHit->GetTransform()->LocalPosition().y, LazeLine::LENGTH);
        EXPECT_EQ(line->Beam->GetPosition(0), At(line->Hand.Get()));
        EXPECT_EQ(line->Beam->GetPosition(1), At(line->LaserHit.Get()));
    }
    // A ball straight above the right hand (the beams point up for their first half second), behind a
    // solid boss body the ray does not see.
    const Vec2 hand = At(right->Hand.Get());
    GameObject* wall = GameObject::Create("BossBody");
    wall->SetLayer(Layers::BOSS);
    wall->GetTransform()->SetPosition({hand.x, 0.f, 0});
    wall->AddComponent<BoxCollider2D>()->SetSize({1.f, 0.5f});
    Ball* ball = MakeBall({hand.x, 2.f}, 1000, 0, false);
    Ball* further = MakeBall({hand.x, 4.f}, 1000, 0, false);
    Frames(2);
    const float bottom = At(ball->GetGameObject()).y - ball->CircleCollider->WorldRadius();
    EXPECT_NEAR(At(right->LaserHit.Get()).x, hand.x, 1e-3f);
    EXPECT_NEAR(At(right->LaserHit.Get()).y, bottom, 0.01f);
    EXPECT_EQ(right->Beam->GetPosition(1), At(right->LaserHit.Get()));
    EXPECT_EQ(left->LaserHit->GetTransform()->LocalPosition().y, LazeLine::LENGTH);
    (void)further;
}

TEST_F(LaserTest, BallStillEnteringStopsTheBeamButTakesNoDamage) {
    laser->SetVisible(true);
    Ball* ball = MakeBall({0, 0}, 100, 0, false);
    ball->GetTransform()->SetPosition(
        {-field->HorzExtent - ball->WorldRadius() * 1.2f, At(left->Hand.Get()).y + 2.f, 0});
    // Aim the left beam at it.
    const Vec2 from = At(left->Hand.Get());
    const Vec2 to = At(ball->GetGameObject());
    Tween::KillTweensOf(left->GetTransform()->Parent());
    left->GetTransform()->Parent()->SetRotation(std::atan2(-(to.x - from.x), to.y - from.y) * kRad2Deg);
    Frames(2);
    const Vec2 end = At(left->LaserHit.Get());
    EXPECT_LT((end - to).Length(), ball->WorldRadius() + 0.02f);
    left->OnTriggerEnter2D(ball->CircleCollider.Get());
    Marker(left)->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 100.f);
}

TEST_F(LaserTest, BeamEntryDealsHalfFirePowerToBallsOnly) {
    laser->SetVisible(true);
    Ball* ball = Untouchable({-1, 0}, 100);
    left->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 98.f);
    left->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 96.f);
    BossHit* zone = MakeBossHit();
    left->OnTriggerEnter2D(zone->CircleCollider.Get());
    EXPECT_FLOAT_EQ(zone->Boss->Hearth, 1000.f);
}

TEST_F(LaserTest, MarkerHitsOnEntryAndEveryPointFourSecondsWhileStaying) {
    laser->SetVisible(true);
    LaserHit* marker = Marker(right);
    Ball* ball = Untouchable({1, 0}, 1000);
    Ball* other = Untouchable({1.2f, 0}, 1000);
    BossHit* zone = MakeBossHit();
    Frames(1);
    // Entry: at once, whatever the stay timer says, and the timer is left alone.
    const float timer = marker->TimeStay();
    marker->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 992.f);
    EXPECT_FLOAT_EQ(marker->TimeStay(), timer);
    // A boss hit zone entering takes nothing.
    marker->OnTriggerEnter2D(zone->CircleCollider.Get());
    EXPECT_FLOAT_EQ(zone->Boss->Hearth, 1000.f);

    // Staying: nothing before 0.4 s; then the first target reported in the step takes it, alone.
    Frames(20 - static_cast<int>(marker->TimeStay() / STEP) - 2);
    ASSERT_LT(marker->TimeStay(), LaserHit::STAY_PERIOD);
    marker->OnTriggerStay2D(ball->CircleCollider.Get());
    marker->OnTriggerStay2D(zone->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 992.f);
    EXPECT_FLOAT_EQ(zone->Boss->Hearth, 1000.f);
    Frames(3);
    ASSERT_GE(marker->TimeStay(), LaserHit::STAY_PERIOD);
    marker->OnTriggerStay2D(zone->CircleCollider.Get());
    marker->OnTriggerStay2D(ball->CircleCollider.Get());
    marker->OnTriggerStay2D(other->CircleCollider.Get());
    EXPECT_FLOAT_EQ(zone->Boss->Hearth, 992.f);
    EXPECT_FLOAT_EQ(ball->Hearth, 992.f);
    EXPECT_FLOAT_EQ(other->Hearth, 1000.f);
    EXPECT_FLOAT_EQ(marker->TimeStay(), 0.f);
    Frames(21);
    marker->OnTriggerStay2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 984.f);
}

TEST_F(LaserTest, HiddenLaserNeitherTracesNorHurtsNorCounts) {
    laser->SetVisible(true);
    Frames(30);
    laser->SetVisible(false);
    LaserHit* marker = Marker(left);
    const float timer = marker->TimeStay();
    const Vec2 end = left->Beam->GetPosition(1);
    Ball* ball = MakeBall({At(left->Hand.Get()).x, 1.f}, 100, 0, false);
    Frames(30);
    EXPECT_FLOAT_EQ(marker->TimeStay(), timer);
    EXPECT_EQ(left->Beam->GetPosition(1), end);
    left->OnTriggerEnter2D(ball->CircleCollider.Get());
    marker->OnTriggerEnter2D(ball->CircleCollider.Get());
    marker->OnTriggerStay2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 100.f);
}

TEST_F(LaserTest, FiringCannonBurnsABallInItsWay) {
    // End to end through the physics: hold the pointer under a ball held still above the right beam.
    field->VertExtent = 1000;
    HoldAtWorldX(0);
    Frames(2);
    const Vec2 hand = At(right->Hand.Get());
    Ball* ball = MakeBall({hand.x, 1.5f}, 1000, 0, false);
    Frames(20);  // 0.4 s, before the sweep turns the beam away
    // At least the marker's entry and one stay, and the beam's entry.
    EXPECT_LE(ball->Hearth, 1000.f - canon->FirePower * (2 * LaserHit::HIT_POWER + LazeLine::BEAM_POWER));
    // The marker flickers.
    const float a0 = Marker(right)->Picture->Alpha();
    Frames(3);
    EXPECT_NE(Marker(right)->Picture->Alpha(), a0);
}

}  // namespace
}  // namespace qv::test
