// The rocket launcher: pairs on the firing clock, rockets armed from the cannon, the hit rules, the top edge,
// and the smoke puffs' life through the pool.
#include "AddonsFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/SpriteSheetEff.h"
#include "game/weapons/RocketBullet.h"
#include "game/weapons/RocketPlugin.h"

#include <algorithm>

namespace qv::test {
namespace {

class RocketTest : public AddonsFixture {
protected:
    void SetUp() override {
        AddonsFixture::SetUp();
        MakeCanon(9);
        launcher = dynamic_cast<RocketPlugin*>(canon->CanonPlugin.Get());
        ASSERT_NE(launcher, nullptr);
    }
    std::vector<RocketBullet*> LiveRockets() const {
        return Engine::Current().FindObjectsOfType<RocketBullet>();
    }
    const Prefab* RocketPrefab() const { return Engine::Current().LoadPrefab(ROCKET_PREFAB); }
    /// The most recently launched rocket.
    RocketBullet* Launch(Vec2 at) {
        launcher->SpawnRocket(at);
        RocketBullet* newest = nullptr;
        for (RocketBullet* r : LiveRockets())
            if (!newest || r->GetGameObject()->InstanceId() > newest->GetGameObject()->InstanceId())
                newest = r;
        return newest;
    }
    /// Runs `frames` frames and returns the seconds (from the first of them) at which pairs left.
    std::vector<float> PairTimes(int frames) {
        std::vector<float> times;
        int before = VeskPool::CreatedCount(RocketPrefab()) - VeskPool::InactiveCount(RocketPrefab());
        for (int i = 1; i <= frames; ++i) {
            Frames(1);
            const int now = VeskPool::CreatedCount(RocketPrefab()) - VeskPool::InactiveCount(RocketPrefab());
            if (now > before) {
                EXPECT_EQ(now - before, 2) << "at frame " << i;
                times.push_back(static_cast<float>(i - 1) * STEP);
            }
            before = now;
        }
        return times;
    }
    /// The active smoke puffs.
    std::vector<Transform*> Puffs() const {
        std::vector<Transform*> puffs;
        for (auto* m : Engine::Current().FindObjectsOfType<VeskPool::PoolMember>())
            if (!m->GetComponent<RocketBullet>()) puffs.push_back(m->GetTransform());
        return puffs;
    }
    RocketPlugin* launcher = nullptr;
};

TEST_F(RocketTest, PairsLeaveAtPointEightThreeAndThenEvery1Point67Seconds) {
    field->VertExtent = 1000;  // no rocket leaves the top during the run
    HoldAtWorldX(0);
    // The first frame fires the first volley and shows the launcher.
    const std::vector<float> times = PairTimes(150);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.83f, 0.021f);
    EXPECT_NEAR(times[1], 2.5f, 0.021f);
}

TEST_F(RocketTest, PressingAgainRestartsTheClock) {
    field->VertExtent = 1000;
    HoldAtWorldX(0);
    Frames(30);  // 0.6 s: no pair yet
    Release();
    Frames(50);  // 1 s released: the launcher is hidden and its clock stands still
    EXPECT_FALSE(launcher->GetGameObject()->ActiveSelf());
    HoldAtWorldX(0);
    const std::vector<float> times = PairTimes(60);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_NEAR(times[0], 0.83f, 0.021f);
}

TEST_F(RocketTest, RocketsLeaveTheEmittersArmedAndScaledLikeTheCannon) {
    canon->FirePower = 1.5f;
    canon->MaxSpeed = 40;
    field->VertExtent = 1000;
    launcher->SetVisible(true);
    Frames(43);
    const std::vector<RocketBullet*> rockets = LiveRockets();
    ASSERT_EQ(rockets.size(), 2u);
    std::vector<float> xs;
    for (RocketBullet* r : rockets) {
        EXPECT_FLOAT_EQ(r->Damage(), 60.f);
        EXPECT_EQ(r->GetTransform()->Parent(), field->GetTransform());
        EXPECT_FLOAT_EQ(r->GetTransform()->LocalScale().x, canon->GetTransform()->LocalScale().x);
        EXPECT_FLOAT_EQ(r->YExplo(), 1000.f);
        xs.push_back(r->GetTransform()->Position().x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_NEAR(xs[0], launcher->RocketLEmitter->Position().x, 1e-4f);
    EXPECT_NEAR(xs[1], launcher->RocketREmitter->Position().x, 1e-4f);
}

TEST_F(RocketTest, HitRulesForBallsBossesAndOthers) {
    canon->FirePower = 1.5f;
    auto blasts = [] { return Engine::Current().FindObjectsOfType<SpriteSheetEff>().size(); };

    // A ball still sliding in from the side is flown through.
    Ball* ball = MakeBall({0, 0}, 100, 0, false);
    PutAtLeftEdge(ball, 1.2f);
    RocketBullet* rocket = Launch({-2, -3});
    rocket->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_TRUE(rocket->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(ball->Hearth, 100.f);
    EXPECT_EQ(blasts(), 0u);

    // On the field: a blast, the rocket goes back, FirePower × MaxSpeed off the ball; once only.
    PutAtLeftEdge(ball, 0.8f);
    rocket->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_TRUE(InPool(rocket));
    EXPECT_FLOAT_EQ(ball->Hearth, 40.f);
    EXPECT_EQ(blasts(), 1u);
    rocket->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_FLOAT_EQ(ball->Hearth, 40.f);

    // A boss hit zone.
    BossHit* zone = MakeBossHit();
    rocket = Launch({0, -3});
    rocket->OnTriggerEnter2D(zone->CircleCollider.Get());
    EXPECT_TRUE(InPool(rocket));
    EXPECT_FLOAT_EQ(zone->Boss->Hearth, 940.f);
    EXPECT_EQ(blasts(), 2u);

    // Anything else: nothing.
    GameObject* ground = GameObject::Create("Thing");
    ground->SetTag(Tags::GROUND);
    rocket = Launch({0, -3});
    rocket->OnTriggerEnter2D(ground->AddComponent<BoxCollider2D>());
    EXPECT_TRUE(rocket->GetGameObject()->ActiveSelf());
}

TEST_F(RocketTest, ClimbsIntoABallThroughThePhysics) {
    Ball* ball = MakeBall({1.f, 0.5f}, 500, 0, false);
    RocketBullet* rocket = Launch({1.f, -3.f});
    for (int i = 0; i < 100 && rocket->GetGameObject()->ActiveSelf(); ++i) Frames(1);
    EXPECT_TRUE(InPool(rocket));
    EXPECT_FLOAT_EQ(ball->Hearth, 500.f - canon->FirePower * canon->MaxSpeed);
}

TEST_F(RocketTest, ClimbsAtFiveUnitsASecondAndGoesBackAboveTheTop) {
    RocketBullet* rocket = Launch({0, 5.f});
    Frames(10);
    EXPECT_NEAR(rocket->GetTransform()->Position().y, 6.f, 1e-3f);
    const float limit = 6.4f + rocket->BoxCollider->Size().y;
    while (rocket->GetGameObject()->ActiveSelf() && rocket->GetTransform()->Position().y <= limit) Frames(1);
    EXPECT_TRUE(InPool(rocket));
    EXPECT_GT(rocket->GetTransform()->Position().y, limit);
    EXPECT_LT(rocket->GetTransform()->Position().y, limit + 5.f * STEP + 1e-4f);
    // The next launch reuses it.
    EXPECT_EQ(Launch({0, 0}), rocket);
    EXPECT_TRUE(rocket->GetGameObject()->ActiveSelf());
}

TEST_F(RocketTest, SmokePuffsShrinkAndGoBackToThePoolReadyForReuse) {
    const Prefab* kinds[] = {Engine::Current().LoadPrefab(SMOKE_1_PREFAB),
                             Engine::Current().LoadPrefab(SMOKE_2_PREFAB)};
    auto created = [&] { return VeskPool::CreatedCount(kinds[0]) + VeskPool::CreatedCount(kinds[1]); };
    auto waiting = [&] { return VeskPool::InactiveCount(kinds[0]) + VeskPool::InactiveCount(kinds[1]); };
    RocketBullet* rocket = Launch({0, -3});
    Frames(25);  // 0.5 s: a puff every 0.05 s, each living 0.4 to 0.5 s
    EXPECT_GE(created(), 8);
    EXPECT_LE(created(), 12);
    for (Transform* puff : Puffs()) {
        EXPECT_EQ(puff->Parent(), field->GetTransform());
        EXPECT_LT(puff->Position().y, rocket->GetTransform()->Position().y);
    }
    rocket->Despawn();
    Frames(30);
    EXPECT_EQ(waiting(), created());

    // A puff taken again starts fresh: Color1, no turn, its scale drawn anew, and lives its full life.
    const int before = created();
    rocket = Launch({0, -3});
    rocket->SpawnDust();
    EXPECT_EQ(created(), before);
    ASSERT_EQ(Puffs().size(), 1u);
    Transform* puff = Puffs()[0];
    rocket->Despawn();
    const Color c = puff->GetGameObject()->GetComponentInChildren<SpriteRenderer>()->GetColor();
    EXPECT_FLOAT_EQ(c.g, rocket->Color1.g);
    EXPECT_FLOAT_EQ(puff->Rotation(), 0.f);
    const float s = puff->LocalScale().x;
    EXPECT_GE(s, 0.4f);
    EXPECT_LE(s, 0.5f);
    Frames(15);  // 0.3 s: still shrinking and turning
    EXPECT_TRUE(puff->GetGameObject()->ActiveSelf());
    EXPECT_LT(puff->LocalScale().x, s);
    EXPECT_GT(puff->Rotation(), 30.f);
    Frames(15);
    EXPECT_TRUE(InPool(puff));
}

}  // namespace
}  // namespace qv::test
