// The built-in player on the real play stage: where it puts the cannon in the situations that decide runs,
// and how far it gets from a new record.
#include "game/play/PlayFlowFixture.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "game/AutoplayedGame.h"
#include "game/app/Autoplayer.h"
#include "game/core/Ball.h"
#include "game/core/Coin.h"
#include "game/core/FrameGame.h"
#include "game/weapons/Canon.h"

#include <cmath>

namespace qv::test {
namespace {

class AutoplayerOnField : public PlayFlow {
protected:
    FrameGame* field = nullptr;
    Canon* canon = nullptr;

    void SetUp() override {
        PlayFlow::SetUp();
        play->StartGame();
        Seconds(0.5f);  // the cannon has dropped in; the first release is a second away
        field = play->FrameGame.Get();
        canon = play->Canon.Get();
        ASSERT_TRUE(field && canon);
    }
    float CannonX() { return canon->GetTransform()->Position().x; }
    /// A ball of `size` at (x, y) moving with velocity v, on the field.
    Ball* BallAt(int size, float x, float y, Vec2 v) {
        field->SpawnBall(5, 6, size);
        Ball* b = field->Balls.back().Get();
        b->GetTransform()->SetPosition({x, y, 0});
        b->Body->SetVelocity(v);
        return b;
    }
    float Target() { return Autoplayer::ChooseTargetX(*field, *canon, CannonX()); }
};

TEST_F(AutoplayerOnField, StepsAsideFromABallAboutToLandOnTheCannon) {
    const float ground = -field->VertExtent;
    Ball* b = BallAt(2, CannonX(), ground + 2.2f, {0, -4});
    const float target = Target();
    EXPECT_GT(std::fabs(target - CannonX()), canon->HalfWidth() + b->WorldRadius())
        << "the cannon must leave the spot the ball lands on";
}

TEST_F(AutoplayerOnField, ShootsFromBelowABallThatIsHighAndSlow) {
    Ball* b = BallAt(1, 1.5f, 2.f, {0, 0});
    EXPECT_NEAR(Target(), b->GetTransform()->Position().x, 0.25f);
}

TEST_F(AutoplayerOnField, DoesNotCrossUnderALandingBallToReachItsAim) {
    // The prey is far right; between it and the cannon a big ball is about to touch the ground.
    const float x0 = CannonX(), ground = -field->VertExtent;
    BallAt(0, x0 + 2.8f, 2.f, {0, 0});
    Ball* wall = BallAt(3, x0 + 1.3f, ground + 1.3f, {0, -3});
    const float target = Target();
    EXPECT_LT(target, wall->GetTransform()->Position().x - wall->WorldRadius())
        << "stays on its side for now";
}

TEST_F(AutoplayerOnField, GoesForACoinWhenNothingIsLeftToShoot) {
    field->SpawnCoin({2.2f, -field->VertExtent + 0.8f, 0});
    Seconds(0.4f);  // the coin springs out and lands
    ASSERT_FALSE(field->Coins.empty());
    const float coinX = field->Coins.front()->GetTransform()->Position().x;
    EXPECT_NEAR(Target(), coinX, 0.3f);
}

TEST(Autoplayer, ClearsTheFirstFiveLevelsOfANewRecordInFiveMinutes) {
    // Five simulated minutes headless: a decent player gets through the first five levels (the fifth is a
    // boss) in about three, picking up most coins.
    auto store = std::make_shared<MemoryPreferenceStore>();
    TestClock clock(Clock::Ticks(2026, 12, 24, 12, 0));
    GameAppConfig cfg;
    cfg.seed = 77;
    cfg.store = store;
    cfg.clock = &clock;
    AutoplayedGame game(cfg);
    for (int f = 0; f < 5 * 60 * 60 && Preference::Instance().DataGame.CurrentLevel < 5; ++f) game.Frame();
    const DataGame& d = Preference::Instance().DataGame;
    EXPECT_GE(d.CurrentLevel, 5);
    EXPECT_GT(d.FireSpeed + static_cast<int>(d.FirePower * 10), 5 + 10 + 6) << "and spends coins on upgrades";
    EXPECT_LE(game.Player().RunsStarted(), 8);
}

}  // namespace
}  // namespace qv::test
