// The run's one pause: focus loss, Esc and P freeze the whole game mid-run behind a "Paused" overlay, and
// the player carries on with the focus back, a click or a key; outside a run nothing pauses.
#include "game/dialogs/DialogTestSupport.h"

#include "engine/ui/Text.h"
#include "game/weapons/Canon.h"

namespace qv::test {
namespace {

class RunPauseTest : public DialogApp {
protected:
    void StartRun() {
        Play()->StartGame();
        Seconds(3);  // balls are on the field and moving
        ASSERT_EQ(Play()->GameStatus, PLAYING);
    }
    void Send(InputFrame in) {
        app->SetInput(in);
        Frames(1);
        app->SetInput(InputFrame{});
    }
    void Press(Key key) {
        InputFrame in;
        in.keysDown[static_cast<int>(key)] = true;
        Send(in);
    }
    uint64_t Hash() { return app->GetEngine().StateHash(); }
    bool OverlayShown() {
        for (Text* t : Engine::Current().FindObjectsOfType<Text>())
            if (t->GetText() == RunPause::TITLE) return true;
        return false;
    }
};

TEST_F(RunPauseTest, FocusLossFreezesTheWholeGameUntilTheFocusComesBack) {
    StartRun();
    InputFrame lost;
    lost.focusLost = true;
    Send(lost);
    ASSERT_TRUE(app->RunPaused());
    EXPECT_TRUE(OverlayShown());
    const uint64_t frozen = Hash();
    const long frame = FrameCount();
    Frames(600);  // ten seconds away: no ball falls, no timer runs, no tween moves
    EXPECT_EQ(Hash(), frozen);
    EXPECT_EQ(FrameCount(), frame);
    EXPECT_EQ(Play()->GameStatus, PLAYING);

    InputFrame back;
    back.focusGained = true;
    Send(back);
    EXPECT_FALSE(app->RunPaused());
    EXPECT_NE(Hash(), frozen);
    Frames(1);  // the overlay is gone at the end of the resuming frame
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Play()->GameStatus, PLAYING);
}

TEST_F(RunPauseTest, EscAndPToggleThePauseAndAKeyPauseOutlastsAFocusChange) {
    StartRun();
    for (Key key : {Key::Escape, Key::P}) {
        SCOPED_TRACE(static_cast<int>(key));
        Press(key);
        ASSERT_TRUE(app->RunPaused());
        const uint64_t frozen = Hash();
        InputFrame lost;
        lost.focusLost = true;
        Send(lost);
        InputFrame back;
        back.focusGained = true;
        Send(back);
        EXPECT_TRUE(app->RunPaused()) << "paused by a key: only the player carries on";
        EXPECT_EQ(Hash(), frozen);
        Press(key);
        EXPECT_FALSE(app->RunPaused());
        EXPECT_EQ(Play()->GameStatus, PLAYING);
    }
}

TEST_F(RunPauseTest, AClickOrEnterCarriesOnAndTheResumingPointerNeitherDragsNorFires) {
    StartRun();
    Canon* canon = Play()->Canon.Get();
    ASSERT_NE(canon, nullptr);
    Press(Key::P);
    const float x = canon->GetTransform()->Position().x;
    InputFrame click;
    click.pointerHeld = true;
    click.pointerPosition = {Screen::width() * 0.95f, Screen::height() * 0.5f};
    app->SetInput(click);
    Frames(10);  // held down after the click that resumed
    EXPECT_FALSE(app->RunPaused());
    EXPECT_NEAR(canon->GetTransform()->Position().x, x, 1e-4f);
    EXPECT_FALSE(canon->Shooting());
    app->SetInput(InputFrame{});
    Frames(1);
    app->SetInput(click);  // a new press is the player's again
    Frames(10);
    EXPECT_GT(canon->GetTransform()->Position().x, x + 0.5f);

    Press(Key::Escape);
    ASSERT_TRUE(app->RunPaused());
    Press(Key::Enter);
    EXPECT_FALSE(app->RunPaused());
}

TEST_F(RunPauseTest, NothingPausesOutsideARun) {
    Frames(30);
    ASSERT_EQ(Play()->GameStatus, START);
    InputFrame lost;
    lost.focusLost = true;
    Send(lost);
    EXPECT_FALSE(app->RunPaused());
    Press(Key::P);
    EXPECT_FALSE(app->RunPaused());
    EXPECT_FALSE(OverlayShown());
}

}  // namespace
}  // namespace qv::test
