// Bullets: hits on balls on the field and on boss hit zones, one hit per bullet, balls still entering are
// flown through, hits outside play are harmless, and bullets above the top go back to the pool.
#include "WeaponsFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"

namespace qv::test {
namespace {

class BulletTest : public WeaponsFixture {
protected:
    void SetUp() override {
        WeaponsFixture::SetUp();
        MakeCanon(0);
        canon->FirePower = 3;
    }
    /// One bullet fired by the cannon (armed by SetInfo) at a world point.
    Bullet* Fire(Vec2 at) {
        canon->SpawnBullet({at.x, at.y, 0}, 1);
        Bullet* newest = nullptr;
        for (Bullet* b : LiveBullets())
            if (!newest || b->GetGameObject()->InstanceId() > newest->GetGameObject()->InstanceId())
                newest = b;
        return newest;
    }
    bool InPool(Bullet* b) const {
        return !b->GetGameObject()->ActiveSelf() && b->GetComponent<VeskPool::PoolMember>()->InPool;
    }
};

TEST_F(BulletTest, BulletClimbsIntoABallHitsItOnceAndGoesBack) {
    Ball* ball = MakeBall({0.5f, 1.f}, 50, 0, false);
    Bullet* bullet = Fire({0.5f, -2.f});
    for (int i = 0; i < 40 && bullet->GetGameObject()->ActiveSelf(); ++i) Frames(1);
    EXPECT_TRUE(InPool(bullet));
    EXPECT_FLOAT_EQ(ball->Hearth, 47.f);
}

TEST_F(BulletTest, TwoBallsUnderOneBulletTakeOneHit) {
    Ball* a = MakeBall({0.5f, 1.f}, 50, 0, false);
    Ball* b = MakeBall({0.5f, 1.f}, 50, 0, false);
    Bullet* bullet = Fire({0.5f, -2.f});
    for (int i = 0; i < 40 && bullet->GetGameObject()->ActiveSelf(); ++i) Frames(1);
    EXPECT_FLOAT_EQ(a->Hearth + b->Hearth, 97.f);

    // The same when both contacts are reported together.
    Bullet* second = Fire({-1.f, -2.f});
    second->OnTriggerEnter2D(a->CircleCollider.Get());
    second->OnTriggerEnter2D(b->CircleCollider.Get());
    EXPECT_FLOAT_EQ(a->Hearth + b->Hearth, 94.f);
}

TEST_F(BulletTest, BallStillEnteringFromTheSideIsFlownThrough) {
    Ball* ball = MakeBall({0, 0}, 50, 0, false);
    // Centre more than one radius beyond the left edge: not on the field yet.
    const float r = ball->WorldRadius();
    ball->GetTransform()->SetPosition({-field->HorzExtent - r - 0.05f, 0, 0});
    Bullet* bullet = Fire({-2.f, -1.f});
    bullet->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_TRUE(bullet->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(ball->Hearth, 50.f);
    // Just on it: hit.
    ball->GetTransform()->SetPosition({-field->HorzExtent - r + 0.05f, 0, 0});
    bullet->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_TRUE(InPool(bullet));
    EXPECT_FLOAT_EQ(ball->Hearth, 47.f);
}

TEST_F(BulletTest, HitOutsidePlayRemovesTheBulletButNotTheHitPoints) {
    Ball* ball = MakeBall({0, 0}, 50);
    play->GameStatus = GAMEOVER;
    Bullet* bullet = Fire({0, -1.f});
    bullet->OnTriggerEnter2D(ball->CircleCollider.Get());
    EXPECT_TRUE(InPool(bullet));
    EXPECT_FLOAT_EQ(ball->Hearth, 50.f);
}

TEST_F(BulletTest, BossHitZoneBleedsTheBoss) {
    GameObject* bossObject = GameObject::Create("Boss", field->GetTransform());
    auto* boss = bossObject->AddComponent<Boss>();
    boss->OrigilHearth = 100;
    boss->Hearth = 100;
    GameObject* zone = GameObject::Create("BossHit", bossObject->GetTransform());
    zone->SetTag("bosshit");
    auto* hit = zone->AddComponent<BossHit>();
    hit->Boss = boss;
    hit->CircleCollider = zone->AddComponent<CircleCollider2D>();
    boss->BossHit = hit;

    Bullet* bullet = Fire({0, -1.f});
    bullet->OnTriggerEnter2D(hit->CircleCollider.Get());
    EXPECT_TRUE(InPool(bullet));
    EXPECT_FLOAT_EQ(boss->Hearth, 97.f);
    // A bullet already back in the pool does not hit again.
    bullet->OnTriggerEnter2D(hit->CircleCollider.Get());
    EXPECT_FLOAT_EQ(boss->Hearth, 97.f);
}

TEST_F(BulletTest, OtherTagsAreIgnored) {
    GameObject* thing = GameObject::Create("Thing");
    thing->SetTag("ground");
    auto* collider = thing->AddComponent<BoxCollider2D>();
    Bullet* bullet = Fire({0, -1.f});
    bullet->OnTriggerEnter2D(collider);
    EXPECT_TRUE(bullet->GetGameObject()->ActiveSelf());
}

TEST_F(BulletTest, RemovedOnceAboveTheTopByItsColliderHeight) {
    Bullet* bullet = Fire({0, 0});
    bullet->SetInfo(canon, 1.f);
    const float height = bullet->BoxCollider->Size().y;
    Transform* t = bullet->GetTransform();
    t->SetPosition({0, 1.f + height - 0.01f, 0});
    bullet->BulletBehavior(0);
    EXPECT_TRUE(bullet->GetGameObject()->ActiveSelf());
    bullet->BulletBehavior(0.02f / canon->BulletVelocity.y);  // up by 0.02
    EXPECT_TRUE(InPool(bullet));

    // In play: every bullet fired into an empty sky comes back, and the pool stops growing.
    HoldAtWorldX(0);
    Frames(300);
    const int created = VeskPool::CreatedCount(BulletPrefab());
    Frames(300);
    EXPECT_EQ(VeskPool::CreatedCount(BulletPrefab()), created);
    for (Bullet* b : LiveBullets()) EXPECT_LE(b->GetTransform()->Position().y, field->VertExtent + height);
}

TEST_F(BulletTest, MovesStraightUpByItsVelocity) {
    Bullet* bullet = Fire({0.3f, -2.f});
    Frames(10);  // fan-out done (a single bullet stays at the muzzle's x)
    const Vec3 before = bullet->GetTransform()->Position();
    bullet->BulletBehavior(0.5f);
    const Vec3 after = bullet->GetTransform()->Position();
    EXPECT_NEAR(after.x, before.x, 1e-6f);
    EXPECT_NEAR(after.y - before.y, 0.5f * canon->BulletVelocity.y, 1e-5f);
}

}  // namespace
}  // namespace qv::test
