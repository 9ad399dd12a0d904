// The whole loop headless, from a new record: the menu, a press on the start prompt, a scripted player
// who clears level 1, the level-clear bonus, back to the menu, an upgrade bought; then a run lost under a
// falling ball and back to the menu through the game-over dialog.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/render/Camera.h"
#include "game/core/Ball.h"
#include "game/core/FrameGame.h"
#include "game/dialogs/DialogGameOver.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogSecondChance.h"
#include "game/menu/MenuUI.h"
#include "game/weapons/Canon.h"

namespace qv::test {
namespace {

class RunLoop : public DialogApp {
protected:
    /// The ball lowest on the field, or null.
    Ball* LowestBall() {
        Ball* lowest = nullptr;
        for (auto& ref : Play()->FrameGame->Balls) {
            Ball* b = ref.Live();
            if (!b || !b->OnFrameGame()) continue;
            if (!lowest || b->GetTransform()->Position().y < lowest->GetTransform()->Position().y) lowest = b;
        }
        return lowest;
    }
    /// The pointer held at a screen point for one frame.
    void Hold(Vec2 at) {
        InputFrame in;
        in.pointerHeld = true;
        in.pointerPosition = at;
        app->SetInput(in);
        Frames(1);
    }
    void Release() {
        app->SetInput(InputFrame{});
        Frames(1);
    }
    /// Screen point at the height of the cannon under a world x.
    Vec2 UnderWorldX(float x) {
        Camera* camera = Camera::Main();
        return camera->WorldToScreenPoint({x, Play()->Canon->GetTransform()->Position().y});
    }
    /// Runs frames until the status is `status` (at most `limit` seconds); false if it never came.
    template <class Step>
    bool RunUntil(Game_Status status, float limit, Step step) {
        for (int i = 0, n = static_cast<int>(limit / DT); i < n; ++i) {
            if (Play()->GameStatus == status) return true;
            step();
        }
        return Play()->GameStatus == status;
    }
};

TEST_F(RunLoop, NewRecordClearsLevelOneBuysAnUpgradeThenLosesARunAndReturnsToTheMenu) {
    PlayController* play = Play();
    MenuUI* menu = play->MenuUI.Get();
    Frames(30);
    ASSERT_EQ(play->GameStatus, START);
    ASSERT_TRUE(Active(menu));
    ASSERT_EQ(Data().CurrentLevel, 0);

    // A press on the start prompt starts level 1; the same held pointer then drives the cannon.
    Hold(CentreOf(menu->TextSwipeToPlay.Get()));
    ASSERT_EQ(play->GameStatus, PLAYING);
    ASSERT_TRUE(RunUntil(GAMEOVER, 180, [&] {
        Ball* target = LowestBall();
        Hold(UnderWorldX(target ? target->GetTransform()->Position().x : 0.f));
    })) << "the scripted player clears the level";
    Release();
    EXPECT_EQ(Data().CurrentLevel, 1);

    DialogLevelClear* clear = dialogs->DialogLevelClear();
    ASSERT_TRUE(Active(clear));
    const int beforeBonus = Data().Coin;
    Seconds(0.5f);
    EXPECT_EQ(Data().Coin, beforeBonus + 50) << "the bonus of FirePower 1";
    Seconds(0.5f);
    Tap(CentreOf(clear->ButtonContinue.Get()));
    EXPECT_EQ(play->GameStatus, START);
    Seconds(0.5f);
    EXPECT_FALSE(Active(clear));
    ASSERT_TRUE(Active(menu));

    ASSERT_GE(Data().Coin, 20);
    const int beforeBuy = Data().Coin;
    Tap(CentreOf(menu->ButonUpgradeSpeed.Get()));
    EXPECT_EQ(Data().FireSpeed, 6);
    EXPECT_EQ(Data().Coin, beforeBuy - 20);
    Frames(1);
    EXPECT_EQ(menu->TextFireSpeed->GetText(), "6 bps");

    // A lost run: the cannon is kept under the lowest ball, and never fires (the pointer is up).
    Tap(CentreOf(menu->TextSwipeToPlay.Get()));
    ASSERT_EQ(play->GameStatus, PLAYING);
    ASSERT_TRUE(RunUntil(GAMEOVER, 120, [&] {
        if (Ball* target = LowestBall()) {
            Transform* canon = play->Canon->GetTransform();
            Vec3 p = canon->Position();
            canon->SetPosition({target->GetTransform()->Position().x, p.y, p.z});
        }
        Frames(1);
    })) << "a falling ball reaches the cannon";
    EXPECT_EQ(Data().CurrentLevel, 1) << "a loss replays the level";
    DialogGameOver* over = dialogs->DialogGameOver();
    Seconds(0.5f);
    ASSERT_TRUE(Active(over));
    EXPECT_FALSE(Active(dialogs->DialogSecondChance())) << "no video: no second chance";
    Tap(CentreOf(over->ButtonContinue.Get()));
    EXPECT_EQ(play->GameStatus, START);
    Seconds(0.5f);
    EXPECT_FALSE(Active(over));
    EXPECT_TRUE(Active(menu));
    EXPECT_TRUE(Data().FirstDie);
    EXPECT_EQ(dialogs->GetNumberActiveDialog(), 0);
}

}  // namespace
}  // namespace qv::test
