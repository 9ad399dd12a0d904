// The play controller: statuses and panels, level clear and loss, second chance, trials, backdrops and
// bullet pictures, idle earnings and the daily reward, play time and the save points.
#include "PlayFlowFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/GameState.h"
#include "game/core/Ball.h"
#include "game/core/BallsManager.h"
#include "game/core/EndlessSpawnBall.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayUI.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogSecondChance.h"
#include "game/dialogs/Popup.h"
#include "game/menu/MenuUI.h"
#include "game/weapons/Canon.h"

#include <functional>

namespace qv::test {
namespace {

// Drives the real play controller through whole runs and checks what can be observed from outside:
// status, open panel, the live record behind Data() and the logged calls to ads, analytics and
// result posting. Time moves only as a test runs frames, 60 to a second, so a delay is checked by
// stepping just short of it or just past it. Tests that need special conditions write them into
// the record before the call that reads them, usually StartGame or GameOver. The two helpers here
// decide whether a dialog counts as open, and both take null as "no".
bool Active(const Component* c) { return c && c->GetGameObject()->ActiveInHierarchy(); }

/// The dialog of a kind when it is open (shown and not closing), else null.
Popup* OpenDialog(DialogKind kind) {
    DialogManager* dialogs = GameController::DialogManager();
    Popup* popup = dialogs ? dialogs->GetDialog(kind) : nullptr;
    // Active rejects a null popup first, so IsClosing is reached only on a real one.
    return Active(popup) && !popup->IsClosing() ? popup : nullptr;
}

// Levels count from 0, so the fifth level is index 4 and the rule is a last digit of 4: 4, 14, 24,
// 104. The neighbours 3 and 5 and the round 10 catch a rule that is off by one.
TEST(BossLevels, EveryTenthFromTheFifth) {
    const std::pair<int, bool> cases[] = {{0, false},  {3, false}, {4, true},  {5, false},
                                          {10, false}, {14, true}, {24, true}, {104, true}};
    for (auto [level, boss] : cases) EXPECT_EQ(PlayController::IsBossLevel(level), boss) << level;
}

// From 10 on, a count takes the name of the multiple of five at or below it, so 14 gives
// lose_game_10 and 19 gives lose_game_15. 25 is the last name, which is why 400 still gets it.
TEST(LossEvents, NumberedFromTheTenthLoss) {
    // Null means no event at all, so the pointer itself is compared; the names below are compared
    // as text, since equal literals need not share an address.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(PlayController::LoseEventName(n), nullptr) << n;
    const std::pair<int, const char*> cases[] = {
        {10, "lose_game_10"}, {14, "lose_game_10"}, {15, "lose_game_15"}, {19, "lose_game_15"},
        {20, "lose_game_20"}, {24, "lose_game_20"}, {25, "lose_game_25"}, {400, "lose_game_25"}};
    for (auto [n, name] : cases) EXPECT_STREQ(PlayController::LoseEventName(n), name) << n;
}

TEST_F(PlayFlow, OpeningShowsTheMenuWithTheBannerHidden) {
    EXPECT_EQ(play->GameStatus, START);
    EXPECT_EQ(play->CurrentGameState(), play->MenuUI.Get());
    EXPECT_TRUE(calls->Has("ads.SetBannerShow(false)"));
    ASSERT_NE(play->Canon.Get(), nullptr);
    ASSERT_NE(play->Background.Get(), nullptr);
    EXPECT_EQ(play->CountPlay, 0);
    EXPECT_FALSE(play->Tutorial);
}

// Each step: an event, the status it leads to and the panel open afterwards.
TEST_F(PlayFlow, StatusTable) {
    // The steps share one controller and run in order, each starting from the status the one
    // before left, so a step can't be moved or dropped alone.
    struct Step {
        const char* event;
        std::function<void()> act;
        Game_Status status;
        GameState* panel;    // null: whatever was open stays
        const char* banner;  // the last banner request after the step; null: not checked
    };
    GameState* menu = play->MenuUI.Get();
    GameState* hud = play->PlayUI.Get();
    const Step steps[] = {
        {"start", [&] { play->StartGame(); }, PLAYING, hud, "ads.SetBannerShow(true)"},
        {"last ball gone", [&] { play->NextLevel(); }, WAIT, hud, nullptr},
        {"1.5 s later", [&] { Seconds(1.6f); }, GAMEOVER, hud, nullptr},
        {"level-clear continue", [&] { play->SetGameStatus(START); }, START, menu,
         "ads.SetBannerShow(false)"},
        {"start again", [&] { play->StartGame(); }, PLAYING, hud, "ads.SetBannerShow(true)"},
        {"ball touches the cannon", [&] { play->GameOver(); }, GAMEOVER, nullptr, nullptr},
        {"game-over continue", [&] { play->ContinueGameOver(); }, START, menu, "ads.SetBannerShow(false)"},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(play->GameStatus, s.status) << s.event;
        if (s.panel) {
            EXPECT_EQ(play->CurrentGameState(), s.panel) << s.event;
        }
        // The log keeps the requests of all earlier steps, so only its last entry speaks for this
        // one.
        if (s.banner) {
            const std::vector<std::string> banner = calls->With("ads.SetBannerShow");
            // Calling back() on an empty list is undefined, so the test stops here instead.
            ASSERT_FALSE(banner.empty());
            EXPECT_EQ(banner.back(), s.banner) << s.event;
        }
    }
    // The record began at level 0: the one clear made it 1, and the loss that followed left it
    // there.
    EXPECT_EQ(Data().CurrentLevel, 1) << "a loss replays the level, a clear moves on";
}

TEST_F(PlayFlow, StartingARun) {
    // The stored count is compared with its own value before the run, while CountPlay is expected
    // to be exactly 1.
    const int numPlay = Data().NumPlay;
    play->StartGame();
    EXPECT_EQ(play->CountPlay, 1);
    EXPECT_EQ(Data().NumPlay, numPlay + 1);
    EXPECT_EQ(play->CurrentCoin, 0);
    EXPECT_FALSE(play->BossFighting);
    EXPECT_TRUE(calls->Has("analytics.LogEvent(start_game,level,0)"));
    // The picture may be any of four, so one match is enough, whichever was picked.
    bool knownBall = false;
    for (int n = 1; n <= 4; ++n)
        knownBall |= play->BallSprite == Sprites::Find("Images/Gameplay/Ball/ball_" + std::to_string(n));
    EXPECT_TRUE(knownBall);
    EXPECT_EQ(play->PlayUI->NumberOfBallToSpawn(), BallsManager::TotalBallInLevel());
    EXPECT_EQ(play->BallsManager->CurrentBallIndex, 0);
    // 1.6 s is 96 frames, six more than the 90 that make up the 1.5 s delay.
    Seconds(1.6f);
    EXPECT_EQ(play->FrameGame->Balls.size(), 1u) << "the first level ball comes 1.5 s after the start";
}

// 60 frames of play make 1 s, and the 30 frames after NextLevel must add nothing. The last 1.5 s
// brings the wait to 2 s, past the level-clear delay, so the win event is out and still reports 1
// second.
TEST_F(PlayFlow, PlayTimeGrowsOnlyWhilePlaying) {
    play->StartGame();
    Frames(60);
    EXPECT_NEAR(play->TimePlay(), 1.f, 1e-3f);
    play->NextLevel();
    Frames(30);
    EXPECT_NEAR(play->TimePlay(), 1.f, 1e-3f);
    Seconds(1.5f);
    EXPECT_TRUE(calls->Has("analytics.LogEvent(win_game,time_play,1)")) << calls->With("analytics.").back();
}

TEST_F(PlayFlow, LevelClearEventsAndRecord) {
    // The event names count levels from 1 and the record from 0, so clearing index 4 logs
    // win_game_level_5. Null marks a level that logs no numbered event.
    const std::pair<int, const char*> cases[] = {{0, "win_game_level_1"},  {1, nullptr},
                                                 {2, "win_game_level_3"},  {4, "win_game_level_5"},
                                                 {9, "win_game_level_10"}, {10, nullptr}};
    for (auto [level, event] : cases) {
        Data().CurrentLevel = level;
        // Both fields start the round above 0, so that the clear resetting them can be seen.
        Data().NumLose = 7;
        Data().HighPercent = 55;
        // An empty log for each round lets the counts below be exact.
        calls->Calls.clear();
        // From the second case on, the controller still stands at GAMEOVER from the round before,
        // so it goes back to the menu status first.
        play->SetGameStatus(START);
        play->StartGame();
        play->NextLevel();
        EXPECT_EQ(play->PlayUI->Score, 100);
        // Index 4 is a boss level and waits 4 s instead of 1.5 s; each time here is 0.1 s past its
        // delay.
        Seconds(play->BossFighting ? 4.1f : 1.6f);
        ASSERT_EQ(play->GameStatus, GAMEOVER) << level;
        EXPECT_EQ(Data().CurrentLevel, level + 1);
        EXPECT_EQ(Data().NumLose, 0);
        EXPECT_EQ(Data().HighPercent, 0);
        // The sum runs over all four names, so a wrong event logged beside or instead of the right
        // one also fails.
        int numbered = 0;
        for (const char* name :
             {"win_game_level_1", "win_game_level_3", "win_game_level_5", "win_game_level_10"})
            numbered += Logged(name);
        EXPECT_EQ(numbered, event ? 1 : 0) << level;
        if (event) {
            EXPECT_EQ(Logged(event), 1) << level;
        }
        EXPECT_EQ(calls->With("play.PostLevel").size(), 1u);
        EXPECT_NE(OpenDialog(DialogKind::LEVEL_CLEAR), nullptr);
    }
}

// The two steps close in on the 4 s delay from both sides: still waiting at 3.9 s, over at 4.1 s.
TEST_F(PlayFlow, BossLevelWaitsFourSecondsAfterTheBoss) {
    Data().CurrentLevel = 4;
    play->StartGame();
    EXPECT_TRUE(play->BossFighting);
    play->NextLevel();
    Seconds(3.9f);
    EXPECT_EQ(play->GameStatus, WAIT);
    Seconds(0.2f);
    EXPECT_EQ(play->GameStatus, GAMEOVER);
}

TEST_F(PlayFlow, LossesAreCountedAndNumberedUntilAClear) {
    // Set up front so that loss 1 runs under the same record as the other 25, apart from the
    // first-loss handling tested on its own below.
    Data().FirstDie = true;
    // 26 goes one past the last threshold, showing that lose_game_25 is logged again on each later
    // loss and not just once.
    for (int loss = 1; loss <= 26; ++loss) {
        calls->Calls.clear();
        play->StartGame();
        play->GameOver();
        EXPECT_EQ(Data().NumLose, loss);
        // No frame runs between the start and the loss, so the play time is 0.
        EXPECT_EQ(Logged("lose_game,time_play,0"), 1) << loss;
        const char* expected = PlayController::LoseEventName(loss);
        int numbered = 0;
        for (const char* name : {"lose_game_10", "lose_game_15", "lose_game_20", "lose_game_25"})
            numbered += Logged(name);
        EXPECT_EQ(numbered, expected ? 1 : 0) << loss;
        if (expected) {
            EXPECT_EQ(Logged(expected), 1) << loss;
        }
        EXPECT_NE(OpenDialog(DialogKind::GAME_OVER), nullptr);
        // Back to the menu status, so the next round starts a run the way a player would.
        play->ContinueGameOver();
    }
    play->StartGame();
    play->NextLevel();
    Seconds(1.6f);
    EXPECT_EQ(Data().NumLose, 0);
}

TEST_F(PlayFlow, FirstLossSetsFirstDieAndTheTutorial) {
    // The test means something only on a record without a loss, so that is checked first.
    ASSERT_FALSE(Data().FirstDie);
    play->StartGame();
    play->GameOver();
    EXPECT_TRUE(Data().FirstDie);
    EXPECT_TRUE(play->Tutorial);
    EXPECT_EQ(play->CurrentGameState(), nullptr) << "the HUD closes for the dialog";
}

TEST_F(PlayFlow, SurvivalLossKeepsTheLevelLossCount) {
    // A count other than 0 shows both faults at once: a survival loss must neither raise it to 4
    // nor reset it.
    Data().NumLose = 3;
    play->SurvivalMode = true;
    play->StartGame();
    EXPECT_EQ(Logged("start_game_surviral"), 1);
    // The comma ends the event name, so the survival event counted above does not match this
    // prefix.
    EXPECT_EQ(calls->With("analytics.LogEvent(start_game,").size(), 0u);
    // No frame has run since StartGame, so the ball was spawned inside that call.
    EXPECT_EQ(play->FrameGame->Balls.size(), 1u) << "the first survival ball comes at once";
    play->PlayUI->Score = 12;
    play->GameOver();
    EXPECT_EQ(Data().NumLose, 3);
    EXPECT_TRUE(Data().FirstDie);
    EXPECT_EQ(Logged("lose_game_survival,score,12"), 1);
    EXPECT_EQ(calls->With("play.PostScore").size(), 1u);
    EXPECT_EQ(Logged("lose_game,time_play,0"), 0);
}

TEST_F(PlayFlow, ContinueAfterALossClearsTheFieldAndStopsTheSpawners) {
    play->SurvivalMode = true;
    play->StartGame();
    Seconds(3);
    ASSERT_FALSE(play->FrameGame->Balls.empty());
    // ContinueGameOver empties the field's own list, so the references are copied now to follow
    // each ball until it is destroyed.
    std::vector<Ref<Ball>> balls = play->FrameGame->Balls;
    play->GameOver();
    play->ContinueGameOver();
    EXPECT_TRUE(play->FrameGame->Balls.empty());
    EXPECT_EQ(play->GameStatus, START);
    Seconds(1);
    for (const Ref<Ball>& b : balls) EXPECT_EQ(b.Get(), nullptr) << "every ball faded out and went";
    // Twelve seconds are then given to any routine left running, which would show as a changed
    // number or a new ball.
    const float number = play->EndlessSpawnBall->Number;
    Seconds(12);
    EXPECT_EQ(play->EndlessSpawnBall->Number, number) << "the survival routines were stopped";
    EXPECT_TRUE(play->FrameGame->Balls.empty());
}

// Level 6 and an earlier loss meet the other conditions for the offer, so what holds it back here
// is that no rewarded ad is ready.
TEST_F(PlayFlow, NoSecondChanceWithThePresentAdFacade) {
    Data().FirstDie = true;
    Data().CurrentLevel = 6;
    play->StartGame();
    play->GameOver();
    EXPECT_FALSE(play->SecondChanceOffered());
    EXPECT_NE(OpenDialog(DialogKind::GAME_OVER), nullptr);
    EXPECT_EQ(OpenDialog(DialogKind::SECOND_CHANCE), nullptr);
}

// With an ad ready, the offer needs level index 2 or higher and a loss before this one: index 1
// fails on the level, and index 2 with FirstDie false fails on the flag.
TEST_F(PlayFlow, SecondChanceConditions) {
    calls->AdReady = true;
    struct Case {
        int level;
        bool firstDie;
        bool offered;
    };
    const Case cases[] = {
        {0, true, false}, {1, true, false}, {2, false, false}, {2, true, true}, {14, true, true}};
    for (const Case& c : cases) {
        // Both fields are written anew for each case because a loss sets FirstDie itself.
        Data().CurrentLevel = c.level;
        Data().FirstDie = c.firstDie;
        play->StartGame();
        play->GameOver();
        EXPECT_EQ(play->SecondChanceOffered(), c.offered)
            << "level " << c.level << " FirstDie " << c.firstDie;
        EXPECT_EQ(OpenDialog(DialogKind::SECOND_CHANCE) != nullptr, c.offered) << c.level;
        if (c.offered) {
            // Not twice in a run: the countdown's end loses the run for good.
            play->GameOver();
            EXPECT_NE(OpenDialog(DialogKind::GAME_OVER), nullptr);
        }
        // The dialog gets half a second to close, so the next case doesn't find this one's dialog
        // still open.
        GameController::DialogManager()->HideAllDialog();
        Seconds(0.5f);
        play->ContinueGameOver();
    }
}

TEST_F(PlayFlow, TakingTheSecondChanceResumesTheRun) {
    calls->AdReady = true;
    Data().CurrentLevel = 2;
    Data().FirstDie = true;
    play->StartGame();
    Seconds(1.6f);
    ASSERT_EQ(play->FrameGame->Balls.size(), 1u);
    play->GameOver();
    ASSERT_TRUE(play->SecondChanceOffered());
    // The index is noted during the pause. The same 3.6 s is then run twice: with the dialog open
    // it must release nothing, and after the resume exactly one ball.
    const int index = play->BallsManager->CurrentBallIndex;
    Seconds(3.6f);
    EXPECT_EQ(play->BallsManager->CurrentBallIndex, index) << "no release while the dialog is open";
    auto* dialog = dynamic_cast<DialogSecondChance*>(OpenDialog(DialogKind::SECOND_CHANCE));
    ASSERT_NE(dialog, nullptr);
    dialog->SecondChance();
    // The test plays the ad's part here: the reward has to come in before the run is expected to
    // be playing again.
    ASSERT_TRUE(calls->WatchReward());
    EXPECT_EQ(play->GameStatus, PLAYING);
    // Read before any frame runs, so the full 3 s are still there.
    EXPECT_FLOAT_EQ(play->Canon->TimeImmortal, 3.f);
    Seconds(3.6f);
    EXPECT_EQ(play->BallsManager->CurrentBallIndex, index + 1) << "the generator's routine went on";
}

// The trial is spent when the run starts, 1 to 0, but the cannon is swapped only on the way back
// to the menu. A loss alone must not take it away, since the run may still go on.
TEST_F(PlayFlow, TrialCannonFallsBackAfterItsLastRun) {
    // A reference into the live record, so the counts read below are the ones the controller
    // changed.
    CannonStatus& trial = Data().CannonStatuses[2];
    ASSERT_FALSE(trial.IsOpen);
    trial.NumTry = 1;
    play->SetCanon(2);
    ASSERT_EQ(play->Canon->CanonId, 2);
    play->StartGame();
    EXPECT_EQ(trial.NumTry, 0);
    play->GameOver();
    EXPECT_EQ(play->Canon->CanonId, 2) << "the run goes on with it";
    play->ContinueGameOver();
    EXPECT_EQ(Data().CurrenCanon, 0);
    EXPECT_EQ(play->Canon->CanonId, 0);

    // A trial count never goes below 0, and an open cannon spends none.
    trial.NumTry = 0;
    Data().CannonStatuses[3].NumTry = 2;
    play->SetCanon(3);
    play->StartGame();
    EXPECT_EQ(Data().CannonStatuses[3].NumTry, 2);
    EXPECT_EQ(trial.NumTry, 0);
}

// One index lies above the list and one below it. The record itself is corrected to 0, so the bad
// value is not kept for the next start.
TEST_F(PlayFlow, StoredCannonOutsideTheListFallsBackToTheFirst) {
    play->SetCanon(57);
    EXPECT_EQ(Data().CurrenCanon, 0);
    ASSERT_NE(play->Canon.Get(), nullptr);
    EXPECT_EQ(play->Canon->CanonId, 0);
    play->SetCanon(-1);
    EXPECT_EQ(Data().CurrenCanon, 0);
}

TEST_F(PlayFlow, CannonDropsInOnItsParent) {
    play->SetCanon(4);
    Transform* t = play->Canon->GetTransform();
    EXPECT_EQ(t->Parent(), play->CanonParent.Get());
    // Read before any frame: the cannon starts 3 units above its parent and has settled at 0 after
    // 0.7 s, or 42 frames.
    EXPECT_FLOAT_EQ(t->LocalPosition().y, 3.f);
    Seconds(0.7f);
    EXPECT_NEAR(t->LocalPosition().y, 0.f, 1e-4f);
}

TEST_F(PlayFlow, WinterCannonShowsWinterBackdropsAndItsBullet) {
    // The backdrop may be either of two, so repeating the calls gives both a chance to appear.
    for (int i = 0; i < 12; ++i) {
        play->SetCanon(10);
        EXPECT_TRUE(play->BackgroundId() == 6 || play->BackgroundId() == 7) << play->BackgroundId();
        EXPECT_EQ(play->BulletSprite, play->BulletSprites[11]);
        // Backdrop 2 is asked for on purpose: with this cannon the request is overruled and a
        // winter one shown.
        play->SetBackground(2);
        EXPECT_TRUE(play->BackgroundId() == 6 || play->BackgroundId() == 7);
    }
}

TEST_F(PlayFlow, BulletPictureByCannonAndBackdrop) {
    struct Case {
        int canon;
        int dark, light;  // -1: one of the random set
    };
    const Case cases[] = {{0, -1, -1}, {6, -1, -1}, {7, 6, 5}, {8, 8, 7}, {9, 10, 9}};
    // Finds the current picture's place in the list. -1 means it is not there, which fails the
    // fixed cases and both random ranges.
    auto index = [&] {
        for (size_t k = 0; k < play->BulletSprites.size(); ++k)
            if (play->BulletSprites[k] == play->BulletSprite) return static_cast<int>(k);
        return -1;
    };
    for (const Case& c : cases) {
        // The cannon is written only into the record, so SetBackground must take it from there
        // when it picks the bullet.
        Data().CurrenCanon = c.canon;
        // Ten rounds exercise the random sets: 1 to 4 on dark, 0 to 2 on light. Cannons with a
        // fixed picture must give the same one each time.
        for (int round = 0; round < 10; ++round) {
            play->SetBackground(5);  // dark
            if (c.dark >= 0)
                EXPECT_EQ(index(), c.dark) << c.canon;
            else
                EXPECT_TRUE(index() >= 1 && index() <= 4) << index();
            play->SetBackground(0);  // light
            if (c.light >= 0)
                EXPECT_EQ(index(), c.light) << c.canon;
            else
                EXPECT_TRUE(index() >= 0 && index() <= 2) << index();
        }
    }
}

TEST_F(PlayFlow, BackdropTextsAndCamera) {
    // The camera is moved off centre first, so the last check proves that changing the backdrop
    // brings it back.
    Camera::Main()->GetTransform()->SetPosition({0.3f, -0.2f, -10});
    for (int id = 0; id < 8; ++id) {
        play->SetBackground(id);
        EXPECT_EQ(play->BackgroundId(), id);
        // The menu text turns white on these three, while the score text follows a rule of its own
        // and differs only on backdrop 3.
        const bool dark = id == 1 || id == 5 || id == 7;
        const Color swipe = play->MenuUI->TextSwipeToPlay->GetColor();
        EXPECT_EQ(swipe, dark ? Color::White() : Color(0.3764706f, 0.3764706f, 0.3764706f, 1)) << id;
        const Color score = play->PlayUI->TextScore->GetColor();
        EXPECT_EQ(score, id == 3 ? Color(0.43529412f, 0.43529412f, 0.43529412f, 1) : Color::White()) << id;
        EXPECT_EQ(play->Background->GetTransform()->Parent(), play->BackgroundParent.Get());
    }
    EXPECT_EQ(Camera::Main()->GetTransform()->Position(), (Vec3{0, 0, -10}));
}

TEST_F(PlayFlow, DailyRewardAcrossMidnight) {
    // Five past midnight separates "another calendar day" from "24 hours ago": 23:59 yesterday is
    // only six minutes back and already counts. The year-old stamp shows that the whole date is
    // compared, not just day and month.
    clock.Set(2025, 3, 14, 0, 5);
    struct Case {
        std::int64_t stamp;
        bool available;
        const char* what;
    };
    const Case cases[] = {
        {0, true, "never given"},
        {Clock::Ticks(2025, 3, 14, 0, 0), false, "earlier today"},
        {Clock::Ticks(2025, 3, 14, 0, 5), false, "just now"},
        {Clock::Ticks(2025, 3, 13, 23, 59), true, "yesterday 23:59"},
        {Clock::Ticks(2025, 3, 15, 8, 0), true, "a future stamp"},
        {Clock::Ticks(2024, 3, 14, 0, 5), true, "a year ago to the minute"},
    };
    for (const Case& c : cases) {
        Data().DailyRewardLastTime = c.stamp;
        EXPECT_EQ(play->DailyRewardAvailable(), c.available) << c.what;
    }
}

/// A dialog that only counts its openings, standing in for a dialog kind the game has no template for.
class CountingDialog : public Popup {
public:
    int Shown = 0;
    // Popup::Show is not called, so an opening changes nothing but the count.
    void Show() override { ++Shown; }
};

TEST_F(PlayFlow, IdleEarningsAfterMoreThanTenMinutes) {
    // The template has to be registered before GetDialog asks for this kind below.
    app->GetEngine().RegisterPrefab(DialogManager::TemplatePath(DialogKind::IDLE_EARN), "DialogIdleEarn",
                                    [](GameObject& go) { go.AddComponent<CountingDialog>(); });
    // This must be the same instance that CheckOfflineEarn later shows, or the counter would stay
    // at 0.
    auto* dialog =
        dynamic_cast<CountingDialog*>(GameController::DialogManager()->GetDialog(DialogKind::IDLE_EARN));
    ASSERT_NE(dialog, nullptr);
    const std::int64_t now = clock.NowTicks();
    struct Case {
        std::int64_t last;
        int shown;
        const char* what;
    };
    // The limit is strict: 600 s earns nothing and 601 s does. A stamp of 0 means no earlier
    // visit, not a very long absence.
    const Case cases[] = {{now - 600 * Clock::TICKS_PER_SECOND, 0, "exactly 600 s"},
                          {now - 601 * Clock::TICKS_PER_SECOND, 1, "601 s"},
                          {0, 0, "never away"},
                          {now + 3600 * Clock::TICKS_PER_SECOND, 0, "a stamp in the future"}};
    for (const Case& c : cases) {
        dialog->Shown = 0;
        Data().LastOnlineTime = c.last;
        play->CheckOfflineEarn();
        EXPECT_EQ(dialog->Shown, c.shown) << c.what;
    }
    // An hour away is well over the limit, so only the running game can hold the dialog back.
    Data().LastOnlineTime = now - 3600 * Clock::TICKS_PER_SECOND;
    dialog->Shown = 0;
    play->StartGame();
    play->CheckOfflineEarn();
    EXPECT_EQ(dialog->Shown, 0) << "never during a run";
}

TEST_F(PlayFlow, PauseResumeAndCloseSaveTheRecord) {
    Data().Coin = 4321;
    app->Pause(true);
    EXPECT_NE(store->GetString(Preference::DATA).find("4321"), std::string::npos);
    // A second value, so the check after OnStageClose can't pass on what the pause saved.
    Data().Coin = 77;
    play->OnStageClose();
    // A separate Preference on the same store sees only what was written, not the live record.
    Preference read(store);
    read.LoadData();
    EXPECT_EQ(read.DataGame.Coin, 77);
}

}  // namespace
}  // namespace qv::test
