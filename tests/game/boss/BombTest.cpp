// Boss bombs: the attack's bomb at the emitter, growing in; the burst on the ground with its effect, sound
// and shake, back to the pool and off the field's list; a lost run on the cannon through the cannon's own
// contact rule; a spent bomb that harms nothing; balls passed through; the pooled bomb whole again.
#include "BossFixture.h"

#include "engine/render/Camera.h"
#include "game/core/Ball.h"

namespace qv::test {
namespace {

using A = DATA_RESOURCES::AUDIO;

class BombTest : public BossFixture {
protected:
    const Prefab* BombPrefab() const { return Engine::Current().LoadPrefab(BOMB_BOSS_PREFAB); }
    /// A bomb from the pool at a world point, full size, on the field's list.
    BombBoss* Drop(Vec2 at) {
        GameObject* go = VeskPool::Spawn(BombPrefab(), field->GetTransform());
        const float s = canon->_canonScale;
        go->GetTransform()->SetLocalScale({s, s, s});
        go->GetTransform()->SetPosition({at.x, at.y, 0});
        auto* bomb = go->GetComponent<BombBoss>();
        field->BombBosss.emplace_back(bomb);
        return bomb;
    }
    static bool InPool(BombBoss* bomb) {
        return !bomb->GetGameObject()->ActiveSelf() && bomb->GetComponent<VeskPool::PoolMember>()->InPool;
    }
    /// Frames until the bomb bursts (at most `limit` seconds); false if it never did.
    bool UntilBurst(BombBoss* bomb, float limit = 5) {
        for (int i = 0; i < static_cast<int>(limit * 60) && !bomb->Exploded(); ++i) Frames(1);
        return bomb->Exploded();
    }
    float CanonX() const { return canon->GetTransform()->Position().x; }
};

TEST_F(BombTest, AnAttackDropsABombFromTheEmitterThatGrowsIn) {
    auto* boss = dynamic_cast<Boss1*>(Landed(14));
    ASSERT_NE(boss, nullptr);
    boss->TimeFire = 1000;  // only the attacks asked for here
    boss->Fire();
    Seconds(0.28f);
    EXPECT_TRUE(field->BombBosss.empty()) << "not before 0.3 s";
    int frames = 0;
    while (field->BombBosss.empty() && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(Bombs().size(), 1u);
    EXPECT_LE(frames, 27) << "by 0.7 s";
    BombBoss* bomb = Bombs().front();
    Transform* t = bomb->GetTransform();
    EXPECT_EQ(t->Parent(), field->GetTransform());
    EXPECT_NEAR(t->Position().x, boss->BombEmitter->Position().x, 0.05f);
    EXPECT_LT(t->LocalScale().x, canon->_canonScale * 0.3f) << "grows from nothing";
    Seconds(0.35f);
    EXPECT_FLOAT_EQ(t->LocalScale().x, canon->_canonScale);
    EXPECT_LT(t->Position().y, boss->BombEmitter->Position().y - 0.1f) << "falls";
}

TEST_F(BombTest, BurstsOnTheGroundAndGoesBackToThePool) {
    BombBoss* bomb = Drop({2, 1});
    const Vec3 rest = Camera::Main()->GetTransform()->Position();
    Device().ClearEvents();
    ASSERT_TRUE(UntilBurst(bomb));
    EXPECT_EQ(play->GameStatus, PLAYING);
    EXPECT_NEAR(bomb->GetTransform()->Position().y, FieldTuning::GROUND_TOP, 0.5f);
    EXPECT_EQ(Played(A::BOMB), 1);
    ASSERT_EQ(Live<SpriteSheetEff>(), 1u) << "the blast";
    const Vec3 blast = Engine::Current().FindObjectOfType<SpriteSheetEff>()->GetTransform()->Position();
    EXPECT_NEAR(blast.x, bomb->BombEff->Position().x, 1e-4f);
    EXPECT_NEAR(blast.y, bomb->BombEff->Position().y, 1e-4f);
    Frames(3);
    EXPECT_NE(Camera::Main()->GetTransform()->Position(), rest) << "the camera shakes";
    EXPECT_LT(bomb->Picture->Alpha(), 1.f) << "fading";
    EXPECT_EQ(field->BombBosss.size(), 1u);

    // The cannon rolls into the spent bomb while it fades: nothing happens.
    canon->TimeImmortal = 0;
    HoldAtWorldX(2);
    Seconds(0.15f);
    ASSERT_NEAR(CanonX(), 2, 0.1f);
    Seconds(0.1f);
    app->SetInput(InputFrame{});
    EXPECT_EQ(play->GameStatus, PLAYING) << "a spent bomb harms nobody";
    EXPECT_TRUE(InPool(bomb));
    EXPECT_TRUE(field->BombBosss.empty());
    EXPECT_EQ(bomb->Picture->GetColor(), Color::White()) << "ready for reuse";
    Seconds(0.3f);
    EXPECT_EQ(Camera::Main()->GetTransform()->Position(), rest) << "and settles back";
    EXPECT_EQ(Played(A::BOMB), 1) << "one burst";

    // The next bomb is the same object, whole and falling again.
    BombBoss* again = Drop({-1, 1});
    EXPECT_EQ(again, bomb);
    EXPECT_FALSE(again->Exploded());
    Seconds(0.3f);
    EXPECT_LT(again->GetTransform()->Position().y, 0.95f);
    ASSERT_TRUE(UntilBurst(again));
    EXPECT_EQ(play->GameStatus, PLAYING);
}

TEST_F(BombTest, ABombOnTheCannonLosesTheRunUnlessTheCannonIsProtected) {
    // The bomb's burst must not hide the contact from the cannon, whichever of the two the physics tells
    // first: with `bombFirst` the pooled bomb is older than a fresh cannon.
    struct Case {
        float immortal;
        bool bombFirst;
    };
    for (const Case& c : {Case{0, false}, Case{3, false}, Case{0, true}}) {
        SCOPED_TRACE(std::to_string(c.immortal) + (c.bombFirst ? " bomb first" : ""));
        play->GameStatus = PLAYING;
        if (c.bombFirst) {
            BombBoss* old = Drop({-3, 0});
            Frames(2);
            old->Despawwn();
            Destroy(canon->GetGameObject());
            Frames(1);
            MakeCanon(0);
            Frames(1);
        }
        canon->TimeImmortal = c.immortal;
        Device().ClearEvents();
        BombBoss* bomb = Drop({CanonX(), 0});
        ASSERT_TRUE(UntilBurst(bomb));
        EXPECT_GT(bomb->GetTransform()->Position().y, FieldTuning::GROUND_TOP + 0.3f) << "on the cannon";
        EXPECT_EQ(Played(A::BOMB), 1);
        EXPECT_EQ(play->GameStatus, c.immortal > 0 ? PLAYING : GAMEOVER);
        Seconds(0.3f);
        EXPECT_TRUE(InPool(bomb));
    }
}

TEST_F(BombTest, BallsDoNotStopABomb) {
    Ball* ball = MakeBall({2, -1}, 40, 3, false);
    BombBoss* bomb = Drop({2, 1});
    ASSERT_TRUE(UntilBurst(bomb));
    EXPECT_NEAR(bomb->GetTransform()->Position().y, FieldTuning::GROUND_TOP, 0.5f) << "fell through the ball";
    EXPECT_FLOAT_EQ(ball->Hearth, 40.f);
}

}  // namespace
}  // namespace qv::test
