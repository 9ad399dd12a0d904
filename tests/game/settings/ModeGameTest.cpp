// The mode selector on the real menu: when it shows, the locked preview and its restart, the switch to
// survival and back, the blinking arrows and the saved FirstChangeMode.
#include "game/dialogs/DialogTestSupport.h"

#include "game/menu/MenuUI.h"
#include "game/menu/ModeGame.h"

namespace qv::test {
namespace {

// Drives the mode selector on the real menu with taps, direct presses and elapsed time, then reads
// the card positions, the play mode and the saved record. SetUp clears the dialogs and fetches the
// menu and the selector; each test then calls OpenAt to set a level and reopen the menu before it
// acts. The helpers turn the scene into plain answers: where a card lies, whether the arrows are
// dimmed, which text group is visible. Positions are compared only after a wait long enough for
// the slide to end.
class ModeSelector : public DialogApp {
protected:
    MenuUI* menu = nullptr;
    ModeGame* mode = nullptr;

    void SetUp() override {
        DialogApp::SetUp();
        dialogs->HideAllDialog();  // whatever the first start offered
        Frames(20);
        ASSERT_NE(Play(), nullptr);
        menu = Play()->MenuUI.Get();
        ASSERT_NE(menu, nullptr);
        mode = menu->ModeGame.Get();
        ASSERT_NE(mode, nullptr);
        ASSERT_EQ(mode->PlayController.Get(), Play());
    }
    /// Reopens the menu at a level (the selector reads it when the menu opens).
    void OpenAt(int currentLevel) {
        Data().CurrentLevel = currentLevel;
        menu->Open();
        Frames(20);
    }
    static bool On(const Ref<RectTransform>& card) { return card->GetGameObject()->ActiveSelf(); }
    static float X(const Ref<RectTransform>& card) { return card->GetTransform()->LocalPosition().x; }
    // Half the mask plus half a card is the distance at which a centred card just clears the mask.
    // With a mask 400 wide and a card 300 wide it is 350, so the card's near edge lies at 200, on
    // the mask's edge.
    float Outside() const {
        return mode->RectMask->GetRect().width / 2 + mode->GoChalenger->GetRect().width / 2;
    }
    // Reads a single moment, so a test has to wait until the blink has dimmed both arrows; a false
    // result soon after opening would prove little.
    bool Blinking() const {
        return mode->NextMode->GetColor().a < 0.99f && mode->PreMode->GetColor().a < 0.99f;
    }
    bool LevelGroupShown() const {
        return menu->TextLevel->GetTransform()->Parent()->GetGameObject()->ActiveSelf();
    }
    bool ScoreGroupShown() const {
        return menu->TextHighScore->GetTransform()->Parent()->GetGameObject()->ActiveSelf();
    }
};

TEST_F(ModeSelector, ShowsFromTheEighthLevelAndBeforeTheTenthOnlyPreviewsTheLockedCard) {
    OpenAt(6);
    EXPECT_FALSE(mode->GetGameObject()->ActiveSelf());
    // CurrentLevel counts from zero: 7 is the eighth level, the first that shows the selector, and
    // 8 is the last one before survival opens at 9.
    for (int level : {7, 8}) {
        SCOPED_TRACE(level);
        OpenAt(level);
        ASSERT_TRUE(mode->GetGameObject()->ActiveInHierarchy());
        Seconds(0.6f);
        EXPECT_FALSE(Blinking()) << "survival is not open yet";

        Tap(CentreOf(mode->Button.Get()));  // the press is the selector's, not the start prompt's
        EXPECT_EQ(Play()->GameStatus, START);
        EXPECT_FALSE(Play()->SurvivalMode);
        Seconds(0.25f);
        EXPECT_TRUE(On(mode->GoSurvivalDisable));
        EXPECT_NEAR(X(mode->GoSurvivalDisable), 0.f, 1e-3f);
        EXPECT_FALSE(On(mode->GoChalenger)) << "slid out to the left";
        EXPECT_NEAR(X(mode->GoChalenger), -Outside(), 1e-3f);
        EXPECT_FALSE(On(mode->GoSurvival));

        // The second press comes about 0.65 s after the first. After 0.8 s more, a timer still
        // running from the first press would have ended at 1 s and brought the challenge card
        // back; a restarted one has 0.2 s left. The final 0.5 s covers that rest and the slide
        // back.
        Seconds(0.4f);
        mode->Button->Press();  // during the preview: the second starts again
        Seconds(0.8f);
        EXPECT_TRUE(On(mode->GoSurvivalDisable)) << "1 s from the second click has not passed";
        EXPECT_FALSE(On(mode->GoChalenger));
        Seconds(0.5f);
        EXPECT_TRUE(On(mode->GoChalenger));
        EXPECT_NEAR(X(mode->GoChalenger), 0.f, 1e-3f);
        EXPECT_FALSE(On(mode->GoSurvivalDisable));
        EXPECT_NEAR(X(mode->GoSurvivalDisable), Outside(), 1e-3f);
        EXPECT_FALSE(Play()->SurvivalMode);
        EXPECT_TRUE(Data().FirstChangeMode);
        EXPECT_TRUE(LevelGroupShown());
    }
}

TEST_F(ModeSelector, FromTheTenthLevelSwitchesToSurvivalAndBackAndStopsTheBlinkForGood) {
    OpenAt(9);
    Seconds(0.3f);
    EXPECT_TRUE(Blinking()) << "survival is open and was never chosen";

    Tap(CentreOf(mode->Button.Get()));
    EXPECT_TRUE(Play()->SurvivalMode);
    EXPECT_FALSE(Data().FirstChangeMode);
    // The colour has to be exactly white straight after the tap, so ending the blink must also
    // restore the alpha and not leave the arrows at a half-faded value.
    EXPECT_EQ(mode->NextMode->GetColor(), Color::White());
    EXPECT_EQ(mode->PreMode->GetColor(), Color::White());
    EXPECT_FALSE(LevelGroupShown());
    EXPECT_TRUE(ScoreGroupShown());
    Seconds(0.25f);
    EXPECT_TRUE(On(mode->GoSurvival));
    EXPECT_NEAR(X(mode->GoSurvival), 0.f, 1e-3f);
    EXPECT_FALSE(On(mode->GoChalenger));
    EXPECT_FALSE(On(mode->GoSurvivalDisable));
    Seconds(0.6f);
    EXPECT_FALSE(Blinking());

    mode->Button->Press();  // back to the levels
    EXPECT_FALSE(Play()->SurvivalMode);
    EXPECT_FALSE(Data().FirstChangeMode) << "switching back does not touch it";
    EXPECT_TRUE(LevelGroupShown());
    EXPECT_FALSE(ScoreGroupShown());
    Seconds(0.25f);
    EXPECT_TRUE(On(mode->GoChalenger));
    EXPECT_NEAR(X(mode->GoChalenger), 0.f, 1e-3f);
    EXPECT_FALSE(On(mode->GoSurvival));
    EXPECT_NEAR(X(mode->GoSurvival), Outside(), 1e-3f) << "waits out on the right";

    // Reopening gives the blink a new chance to start, at a level where survival is open; only the
    // cleared FirstChangeMode holds it back.
    OpenAt(12);
    Seconds(0.6f);
    EXPECT_FALSE(Blinking()) << "never again once survival was chosen";
    // Quit comes before Stored is read, so the check covers what was written out and not just the
    // record in memory.
    app->Quit();
    EXPECT_FALSE(Stored().FirstChangeMode) << "kept in the record";
}

TEST_F(ModeSelector, ASurvivalRunStartsFromTheSelectedMode) {
    OpenAt(9);
    mode->Button->Press();
    ASSERT_TRUE(Play()->SurvivalMode);
    // Clearing after the switch leaves only the calls made by StartGame to be searched.
    calls->Calls.clear();
    menu->StartGame();
    EXPECT_EQ(Play()->GameStatus, PLAYING);
    EXPECT_TRUE(calls->Has("analytics.LogEvent(start_game_surviral)"));
}

}  // namespace
}  // namespace qv::test
