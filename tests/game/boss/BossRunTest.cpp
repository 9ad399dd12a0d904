// Whole boss levels headless, in the full game on the play stage: a scripted player keeps the cannon
// firing under the boss, shoots down the balls it drops before they land and steps aside from bombs about
// to land; the boss dies, the field is cleared and the level is won.
#include "game/play/PlayFlowFixture.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/app/Autoplayer.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayUI.h"
#include "game/weapons/BombBoss.h"
#include "game/weapons/Boss.h"
#include "game/weapons/Boss1.h"
#include "game/weapons/Canon.h"

#include <cmath>

namespace qv::test {
namespace {

class BossRun : public PlayFlow {
protected:
    /// Where the player wants the cannon this frame (world x).
    float Target() {
        FrameGame* field = play->FrameGame.Get();
        const float canonX = play->Canon->GetTransform()->Position().x;
        // The balls first, as the built-in player takes them (under the lowest, aside from landing ones);
        // with none on the field, under the boss.
        bool balls = false;
        for (const Ref<Ball>& ref : field->Balls) balls |= ref.Live() && ref->OnFrameGame();
        float x = canonX;
        if (balls)
            x = Autoplayer::ChooseTargetX(*field, *play->Canon, canonX);
        else if (Boss* boss = field->Boss.Get())
            x = boss->GetTransform()->Position().x;
        // Never under a bomb about to land, nor into a ball close to the ground: the nearest spot that is
        // clear of both.
        const float half = play->Canon->HalfWidth();
        auto clear = [&](float cx) {
            for (const Ref<BaseController>& ref : field->BombBosss) {
                auto* bomb = dynamic_cast<BombBoss*>(ref.Get());
                if (!bomb || bomb->Exploded() || bomb->GetTransform()->Position().y > -1.5f) continue;
                // Nor on the far side of it: the way there passes under it.
                const float bx = bomb->GetTransform()->Position().x;
                if (std::abs(bx - cx) < half + 0.45f || (cx - bx) * (canonX - bx) < 0) return false;
            }
            for (const Ref<Ball>& ref : field->Balls) {
                const Ball* b = ref.Live();
                if (!b || !b->Body) continue;
                // Where it is and where it flies in the next third of a second.
                const Vec3 p = b->GetTransform()->Position();
                const Vec2 v = b->Body->Velocity();
                for (float t = 0; t <= 0.3f; t += 0.1f) {
                    const float x = p.x + v.x * t, y = p.y + v.y * t - 4.9f * t * t;
                    if (y - b->WorldRadius() < -2.8f && std::abs(x - cx) < half + b->WorldRadius() + 0.1f)
                        return false;
                }
            }
            return true;
        };
        const float edge = field->HorzExtent - half;
        for (float d = 0; d < 2 * edge; d += 0.05f)
            for (float cx : {x + d, x - d})
                if (std::abs(cx) <= edge && clear(cx)) return cx;
        return x;
    }
    void HoldAt(float worldX) {
        InputFrame in;
        in.pointerHeld = true;
        in.pointerPosition = Camera::Main()->WorldToScreenPoint({worldX, 0});
        app->SetInput(in);
        Frames(1);
    }
    /// Plays until the status leaves PLAYING (at most `limit` seconds); the status it ended in.
    Game_Status Fight(float limit) {
        for (int i = 0; i < static_cast<int>(limit * 60) && play->GameStatus == PLAYING; ++i)
            HoldAt(Target());
        app->SetInput(InputFrame{});
        return play->GameStatus;
    }
};

TEST_F(BossRun, TheFirstBossIsShotDownAndTheLevelWon) {
    Data().CurrentLevel = 4;
    Data().FireSpeed = 20;
    Data().FirePower = 3;
    play->StartGame();
    ASSERT_TRUE(play->BossFighting);
    Boss* boss = play->FrameGame->Boss.Get();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->OrigilHearth, 280);
    const int coins = Data().Coin;

    ASSERT_EQ(Fight(120), WAIT) << "boss left with " << (boss ? boss->Hearth : 0) << " hit points";
    EXPECT_TRUE(boss->Dead());
    EXPECT_EQ(play->PlayUI->Score, 100);
    EXPECT_TRUE(play->FrameGame->Balls.empty());
    EXPECT_EQ(Data().NumBossKill, 1);
    Seconds(4.1f);
    EXPECT_EQ(play->GameStatus, GAMEOVER);
    EXPECT_FALSE(play->FrameGame->Boss);
    EXPECT_EQ(Data().CurrentLevel, 5);
    EXPECT_GT(Data().Coin, coins) << "the showers were collected";
}

TEST_F(BossRun, TheBombingBossIsBeatenWhileDodgingItsBombs) {
    Data().CurrentLevel = 14;
    Data().FireSpeed = 40;
    Data().FirePower = 30;
    play->StartGame();
    auto* boss = dynamic_cast<Boss1*>(play->FrameGame->Boss.Get());
    ASSERT_NE(boss, nullptr);
    int bombs = 0;
    Ref<BaseController> last;
    for (int i = 0; i < 120 * 60 && play->GameStatus == PLAYING; ++i) {
        HoldAt(Target());
        const auto& list = play->FrameGame->BombBosss;
        if (!list.empty() && list.back() != last) {
            last = list.back();
            ++bombs;
        }
    }
    ASSERT_EQ(play->GameStatus, WAIT) << "boss left with " << boss->Hearth << " hit points";
    EXPECT_GE(bombs, 3) << "the fight saw bombs";
    EXPECT_TRUE(play->FrameGame->BombBosss.empty());
    Seconds(4.1f);
    EXPECT_EQ(play->GameStatus, GAMEOVER);
    EXPECT_EQ(Data().CurrentLevel, 15);
}

}  // namespace
}  // namespace qv::test
