// The level-clear, game-over and second-chance dialogs over a real play stage.
#include "DialogTestSupport.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "game/core/PlayUI.h"
#include "game/dialogs/DialogGameOver.h"
#include "game/dialogs/DialogLevelClear.h"
#include "game/dialogs/DialogSecondChance.h"
#include "game/menu/MenuUI.h"

#include <algorithm>
#include <vector>

namespace qv::test {
namespace {

// Drives the level-clear, game-over and second-chance dialogs through their real buttons and
// stepped frames. A test sets the saved data and run state by hand, shows a dialog, lets frames
// pass, presses a button, then reads back coins, texts, game status and the recorded ad and
// analytics calls. Timing matters: a press during the opening, after it and after the countdown
// give different results. The saved data, the stage and the dialogs outlive a loop pass, so each
// case sets the values it depends on and waits for the dialog to close before the next begins.
class EndOfRun : public DialogApp {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the checks below already read the play stage.
        DialogApp::SetUp();
        ASSERT_NE(Play(), nullptr);
        ASSERT_EQ(Play()->GameStatus, START);
        Frames(30);  // the menu is open
    }
    /// Confetti pieces: images right under the registry that are not dialogs.
    int Confetti() {
        // Inactive pieces are counted too, but not those already marked for destruction, which can
        // still be listed as children.
        int n = 0;
        for (Transform* c : dialogs->GetTransform()->Children())
            if (!c->GetGameObject()->GetComponent<Popup>() && !c->GetGameObject()->IsDestroying()) ++n;
        return n;
    }
    bool Played(const std::string& clip) {
        // Searches everything the device has recorded so far, so this tells that a clip was played
        // at some point, not when or how often.
        auto* device = app->GetEngine().GetSystem<AudioSystem>()->Recording();
        for (auto& e : device->Events())
            if (e.kind == AudioEvent::Kind::Play && e.clip == clip) return true;
        return false;
    }
};

TEST_F(EndOfRun, LevelClearPaysItsBonusWhenTheOpeningFadeEnds) {
    struct Case {
        float firePower;
        int bonus;
    };
    // The bonus is fifty coins per unit of fire power with the fraction dropped, not rounded: 1.99
    // gives 99.5, and 99 is paid.
    for (const Case& c : {Case{1.f, 50}, Case{1.99f, 99}, Case{1.1f, 55}}) {
        SCOPED_TRACE(c.firePower);
        Data().CurrentLevel = 1;  // the level shown as 1 has just been cleared
        Data().FirePower = c.firePower;
        Data().Coin = 10;
        DialogLevelClear* dialog = dialogs->DialogLevelClear();
        ASSERT_NE(dialog, nullptr);
        dialog->Show();
        EXPECT_EQ(dialog->CoinBonus(), c.bonus);
        EXPECT_EQ(dialog->TextLevel->GetText(), "1");
        EXPECT_EQ(dialog->TextCoinBonus->GetText(), std::to_string(c.bonus));
        // The two steps close in on the payment: nothing after 20 frames, everything after 22, so
        // it falls on frame 21 or 22.
        Frames(20);
        EXPECT_EQ(Data().Coin, 10) << "not before the fade has ended";
        Frames(2);
        EXPECT_EQ(Data().Coin, 10 + c.bonus);
        Seconds(0.5f);  // the cleared number slides out, the next one in
        EXPECT_EQ(dialog->TextLevel->GetText(), "2");
        Seconds(0.3f);
        EXPECT_NEAR(dialog->TextLevel->GetTransform()->LocalPosition().x, 0.f, 1e-3f);
        dialog->ButtonContinue->Press();
        EXPECT_EQ(Data().Coin, 10 + c.bonus) << "continue pays nothing more";
        // Long enough for the dialog to close and the last confetti to land before the next case
        // shows the dialog again.
        Seconds(3);
    }
}

TEST_F(EndOfRun, LevelClearLeftBeforeItsFadeEndsStillPaysTheBonusOnce) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "continue button");
        Data().CurrentLevel = 1;
        Data().FirePower = 1;
        Data().Coin = 10;
        Play()->GameStatus = GAMEOVER;
        DialogLevelClear* dialog = dialogs->DialogLevelClear();
        ASSERT_NE(dialog, nullptr);
        dialog->Show();
        Frames(5);  // still opening
        if (backKey)
            dialog->BackButton()->Press();
        else
            dialog->ButtonContinue->Press();
        // No frame passes between the press and this check, so leaving early has to pay at once:
        // 10 + 50 = 60.
        EXPECT_EQ(Data().Coin, 10 + 50) << "the bonus shown is the bonus paid";
        // Two seconds reach well past the moment the fade would have ended, so a second payment
        // from that path would show up here as 110.
        Seconds(2);
        EXPECT_EQ(Data().Coin, 10 + 50) << "and only once";
        EXPECT_FALSE(dialog->GetGameObject()->ActiveSelf());
    }
}

TEST_F(EndOfRun, LevelClearDropsSixtyConfettiThatLandAndGo) {
    DialogLevelClear* dialog = dialogs->DialogLevelClear();
    dialog->Show();
    // Read before any frame has run: Show() itself creates all the pieces, and those still waiting
    // for their delay count as well.
    EXPECT_EQ(Confetti(), DialogLevelClear::CONFETTI_COUNT);
    Frames(1);
    Seconds(1.1f);  // every delay (at most 1 s) has passed: all are falling
    int shown = 0;
    // Confetti() also counts waiting pieces, so the active ones need their own loop here.
    for (Transform* c : dialogs->GetTransform()->Children())
        if (!c->GetGameObject()->GetComponent<Popup>() && c->GetGameObject()->ActiveSelf()) ++shown;
    EXPECT_GT(shown, 0);
    // About 2.7 seconds after Show() even a piece with the longest delay has finished its fall.
    Seconds(1.6f);
    EXPECT_EQ(Confetti(), 0) << "each piece is destroyed when it lands";
    EXPECT_TRUE(Played("Audios/Effect/coin_fly"));
}

TEST_F(EndOfRun, LevelClearContinueReturnsToTheMenuAndMakesTheBetweenLevelsCallWhenDue) {
    struct Case {
        int currentLevel;
        int countPlay;
        int interstitials;
        bool rateUs;  // the rating dialog opens instead of the ad
    };
    // The rating request comes once: the second clear of the level shown as 7 makes the ad call.
    for (const Case& c : {Case{3, 1, 1, false}, Case{3, 2, 0, false}, Case{2, 1, 0, false}, Case{7, 3, 0, true},
                          Case{7, 3, 1, false}}) {
        // Packs both inputs into one number: 31 is level 3 on the first play. Both level 7 cases
        // read 73.
        SCOPED_TRACE(c.currentLevel * 10 + c.countPlay);
        Data().CurrentLevel = c.currentLevel;
        Play()->CountPlay = c.countPlay;
        Play()->GameStatus = GAMEOVER;
        DialogLevelClear* dialog = dialogs->DialogLevelClear();
        dialog->Show();
        Frames(25);
        // Drops what was recorded while the dialog opened, so the counts below belong to the
        // button alone.
        calls->Calls.clear();
        dialog->ButtonContinue->Press();
        dialog->ButtonContinue->Press();  // a second press while it slides out does nothing more
        EXPECT_EQ(Play()->GameStatus, START);
        EXPECT_EQ(calls->Count("ads.ShowInterstitial()"), c.interstitials);
        // True for both level 7 cases: the first raises the flag, the second finds it already
        // raised and goes to the ad instead.
        EXPECT_EQ(Data().RateUs, c.currentLevel == 7);
        Popup* rate = dialogs->GetDialog(DialogKind::RATE_US);
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(Active(rate), c.rateUs);
        Seconds(0.5f);
        EXPECT_FALSE(Active(dialog));
        EXPECT_TRUE(Play()->MenuUI->GetGameObject()->ActiveSelf());
        if (c.rateUs) {
            // The rating dialog must be closed again, or the next case would find it active and
            // fail its check.
            rate->Hide();
            Seconds(0.5f);
        }
    }
}

TEST_F(EndOfRun, GameOverShowsTheRunAndRaisesOnlyTheBestValues) {
    PlayController* play = Play();
    DialogGameOver* dialog = dialogs->DialogGameOver();
    ASSERT_NE(dialog, nullptr);

    // Level mode: the level shown as 5 lost with 30 coins shows 40.
    Data().CurrentLevel = 4;
    Data().HighPercent = 60;
    play->CurrentCoin = 30;
    play->PlayUI->Score = 45;
    const int coinsBefore = Data().Coin;
    dialog->Show();
    EXPECT_EQ(dialog->TextScore->GetText(), "45%");
    EXPECT_EQ(dialog->TextHightScore->GetText(), "60%");
    EXPECT_EQ(dialog->TextCoin->GetText(), "40");
    // Show() adds the bonus to the run's own coins, not just to the label, so showing the dialog
    // again without resetting them would add to the 40.
    EXPECT_EQ(play->CurrentCoin, 40);
    EXPECT_EQ(Data().HighPercent, 60);
    EXPECT_EQ(Data().Coin, coinsBefore) << "the bonus is only shown";
    Frames(25);
    dialog->ButtonContinue->Press();
    EXPECT_EQ(Data().Coin, coinsBefore) << "continue pays nothing";
    EXPECT_EQ(play->GameStatus, START);
    Seconds(0.5f);

    // Starts the second showing from a fresh run, since the first one left 40 coins here.
    play->CurrentCoin = 0;
    play->PlayUI->Score = 70;
    dialog->Show();
    EXPECT_EQ(Data().HighPercent, 70);
    // The label already shows the new best, so the saved value is raised before the text is
    // written.
    EXPECT_EQ(dialog->TextHightScore->GetText(), "70%");
    Frames(25);
    dialog->Hide();
    Seconds(0.5f);

    // Survival: scores grouped by commas, no coin bonus.
    play->SurvivalMode = true;
    Data().HighScore = 20000;
    play->PlayUI->Score = 12345;
    play->CurrentCoin = 1234;
    dialog->Show();
    EXPECT_EQ(dialog->TextScore->GetText(), "12,345");
    EXPECT_EQ(dialog->TextHightScore->GetText(), "20,000");
    EXPECT_EQ(dialog->TextCoin->GetText(), "1,234");
    EXPECT_EQ(Data().HighScore, 20000);
    Frames(25);
    dialog->Hide();
    Seconds(0.5f);
    play->PlayUI->Score = 30000;
    dialog->Show();
    EXPECT_EQ(Data().HighScore, 30000);
}

TEST_F(EndOfRun, GameOverContinueMakesTheBetweenLevelsCallFromTheThirdLevel) {
    struct Case {
        int currentLevel;
        int countPlay;
        int interstitials;
    };
    // The counter is not advanced after a loss, so 2 here means the level shown as 3. After a
    // clear it has already moved on, which is why the level-clear test needs 3 for the same call.
    for (const Case& c : {Case{2, 1, 1}, Case{1, 1, 0}, Case{2, 2, 0}}) {
        SCOPED_TRACE(c.currentLevel * 10 + c.countPlay);
        Data().CurrentLevel = c.currentLevel;
        Play()->CountPlay = c.countPlay;
        DialogGameOver* dialog = dialogs->DialogGameOver();
        dialog->Show();
        Frames(25);
        calls->Calls.clear();
        dialog->ButtonContinue->Press();
        EXPECT_EQ(calls->Count("ads.ShowInterstitial()"), c.interstitials);
        Seconds(0.5f);
    }
}

TEST_F(EndOfRun, DoubleCoinsWaitsForTheVideoAndThenPaysTheRunsCoinsAgain) {
    PlayController* play = Play();
    DialogGameOver* dialog = dialogs->DialogGameOver();
    Data().CurrentLevel = 4;
    Data().Coin = 100;
    play->CurrentCoin = 30;
    dialog->Show();
    Frames(25);
    calls->Calls.clear();
    dialog->ButtonX2Coin->Press();
    EXPECT_EQ(calls->Count("ads.ShowReward()"), 0) << "no video ready: the button waits, disabled";

    calls->AdReady = true;
    // The button takes up the ad's readiness during a frame, so pressing right after setting the
    // flag would be too early.
    Frames(1);
    dialog->ButtonX2Coin->Press();
    EXPECT_EQ(calls->Count("ads.ShowReward()"), 1);
    Frames(10);
    EXPECT_TRUE(Active(dialog)) << "stays open until the video has been watched";
    EXPECT_FALSE(dialog->IsClosing());

    ASSERT_TRUE(calls->WatchReward());
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, START);
    EXPECT_TRUE(calls->Has("analytics.LogEvent(user_x2_coin)"));
    EXPECT_EQ(Data().Coin, 100) << "paid by the coin fly when its first coin lands";
    Seconds(2);
    // The 30 coins of the run plus the 10 added by Show() are paid on top of 100. They arrive
    // later than the closing, so a check made right after the video still sees 100.
    EXPECT_EQ(Data().Coin, 140);
}

TEST_F(EndOfRun, SecondChanceCountsDownAndEndsTheRunOnTheTwentiethQuarterSecond) {
    PlayController* play = Play();
    DialogSecondChance* dialog = dialogs->DialogSecondChance();
    ASSERT_NE(dialog, nullptr);
    play->GameStatus = GAMEOVER;
    dialog->Show();
    EXPECT_FALSE(dialog->Ended());
    std::vector<std::string> shown;
    for (int frame = 1; frame <= 20; ++frame) {
        // A quarter second is exact in binary, so twenty steps add up to five seconds without
        // rounding error. That is what allows the exact comparison of the time left with zero.
        app->Frame(0.25f);
        shown.push_back(dialog->TextTime->GetText());
        if (frame < 20) {
            EXPECT_FALSE(dialog->Ended()) << frame;
        }
    }
    // The label drops the fraction: 4.75 left shows 4, exactly 4 after the fourth step still shows
    // 4, 3.75 shows 3, and 0.75 already shows 0 while the run goes on.
    EXPECT_EQ(shown[0], "4");
    EXPECT_EQ(shown[3], "4");
    EXPECT_EQ(shown[4], "3");
    EXPECT_EQ(shown[16], "0");
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialog->TimeLeft(), 0.f);
    DialogGameOver* over = dialogs->DialogGameOver();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(Active(over)) << "the run ended normally";
    EXPECT_EQ(play->GameStatus, GAMEOVER);
}

TEST_F(EndOfRun, SecondChanceRewardResumesTheRunButALateOneDoesNot) {
    PlayController* play = Play();
    DialogSecondChance* dialog = dialogs->DialogSecondChance();
    calls->AdReady = true;
    Data().CurrentLevel = 6;
    play->GameStatus = GAMEOVER;
    dialog->Show();
    Frames(2);
    calls->Calls.clear();
    dialog->ButtonSecondChance->Press();
    EXPECT_EQ(calls->Count("ads.ShowReward()"), 1);
    Seconds(1);
    EXPECT_FALSE(dialog->Ended()) << "the countdown keeps running while the video is asked for";
    ASSERT_TRUE(calls->WatchReward());
    EXPECT_TRUE(dialog->Ended());
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, PLAYING);
    // The event carries the stored counter, 6, not the number one higher that a player sees.
    EXPECT_TRUE(calls->Has("analytics.LogEvent(use_second_chance,level,6)"));
    Seconds(0.5f);

    play->GameStatus = GAMEOVER;
    // The dialog is reused, so Show() has to start a new countdown and clear the ended state left
    // by the first round.
    dialog->Show();
    Frames(2);
    dialog->ButtonSecondChance->Press();
    Seconds(5.5f);  // the countdown ran out: the run is over
    ASSERT_TRUE(dialog->Ended());
    // The video's reward still arrives after the countdown, so the dialog has to check for itself
    // that the run has ended.
    ASSERT_TRUE(calls->WatchReward());
    EXPECT_EQ(play->GameStatus, GAMEOVER) << "a reward after the end does not resume the lost run";
}

}  // namespace
}  // namespace qv::test
