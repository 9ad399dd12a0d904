// The app controller's services, the stage switch and its frame counts, and the save points.
#include "AppFixture.h"

#include "engine/core/Input.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/GameController.h"
#include "game/app/GameState.h"
#include "game/app/LoadController.h"
#include "game/app/MainController.h"
#include "game/app/PlayServiceController.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/dialogs/DialogManager.h"

namespace qv::test {
namespace {

class StageFlow : public AppFixture {
protected:
    ScreenManager& Screens() { return *GameController::ScreenManager(); }

    /// Runs frames until a stage switch is requested; returns the frame that requested it.
    long RunUntilSwitchRequested(int limit = 120) {
        for (int i = 0; i < limit && !ScreenManager::isLoadScreen(); ++i) Frames(1);
        EXPECT_TRUE(ScreenManager::isLoadScreen());
        return FrameCount();
    }
    /// Runs frames until the switch has opened its stage; returns that frame.
    long RunUntilOpened(int limit = 20) {
        for (int i = 0; i < limit && ScreenManager::isLoadScreen(); ++i) Frames(1);
        EXPECT_FALSE(ScreenManager::isLoadScreen());
        return FrameCount();
    }
};

TEST_F(StageFlow, AppControllerPublishesItsServicesAndSurvivesSceneLoads) {
    GameAppConfig config;
    config.screenWidth = 540;
    config.screenHeight = 960;
    StartApp(config);
    GameController* gc = GameController::Instance();
    ASSERT_NE(gc, nullptr);
    EXPECT_FLOAT_EQ(gc->CanvasScale, 1280.f / 960.f);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    ASSERT_NE(GameController::DialogManager(), nullptr);
    ASSERT_NE(GameController::ScreenManager(), nullptr);
    ASSERT_NE(GameController::AudioController(), nullptr);
    ASSERT_NE(GameController::AdsController(), nullptr);
    ASSERT_NE(GameController::AnalyticsController(), nullptr);
    ASSERT_NE(GameController::PlayServiceController(), nullptr);
    EXPECT_FALSE(Screen::NeverSleep()) << "asked just before the first frame, not at creation";

    Frames(1);
    EXPECT_TRUE(Screen::NeverSleep());
    AudioController* audio = GameController::AudioController();
    Frames(40);  // through the switch to the play stage: the loading scene is gone
    EXPECT_EQ(Screens().stateGame, StateGame::PLAY);
    EXPECT_EQ(app->GetEngine().FindObjectOfType<LoadController>(true), nullptr);
    EXPECT_EQ(GameController::Instance(), gc);
    EXPECT_EQ(GameController::AudioController(), audio);
    EXPECT_NE(GameController::DialogManager(), nullptr);
    EXPECT_EQ(GameController::LinkGame(), QV_STORE_URL);
}

TEST_F(StageFlow, NothingSurvivesTheApp) {
    StartApp();
    Frames(40);
    ScreenManager* first = GameController::ScreenManager();
    EXPECT_EQ(first->stateGame, StateGame::PLAY);
    Preference::Instance().DataGame.Coin = 500;  // never saved: the app is thrown away without a quit
    app.reset();
    EXPECT_EQ(GameController::ScreenManager(), nullptr);
    store = std::make_shared<MemoryPreferenceStore>();
    StartApp();
    EXPECT_EQ(Preference::Instance().DataGame.Coin, 0) << "the record went with the first app";
    ASSERT_NE(GameController::ScreenManager(), nullptr);
    EXPECT_EQ(GameController::ScreenManager()->stateGame, StateGame::LOAD);
    EXPECT_FALSE(ScreenManager::isLoadScreen());
}

// The loading stage waits 0.5 s from its first frame (frame 1), so at 60 fps the switch is asked for in
// frame 31. The scene load asked for in frame F replaces the scene at the end of frame F + 1; the switch
// routine sees it finished in F + 2, waits one more frame and opens the stage in F + 3.
TEST_F(StageFlow, NewRecordGoesToThePlayStageHalfASecondAfterStart) {
    StartApp();
    long requested = RunUntilSwitchRequested();
    EXPECT_EQ(requested, 31);
    EXPECT_EQ(Screens().stateGame, StateGame::PLAY);
    EXPECT_EQ(Screens().backState, StateGame::LOAD);
    EXPECT_EQ(app->GetEngine().Scenes().ActiveScene()->Name(), GameApp::LOADING_SCENE);
    Frames(1);
    EXPECT_EQ(app->GetEngine().Scenes().ActiveScene()->Name(), ScreenManager::PLAY_SCENE);
    EXPECT_TRUE(ScreenManager::isLoadScreen());
    EXPECT_EQ(Screens().PlayController.Get(), nullptr) << "not looked up before the stage opens";
    long opened = RunUntilOpened();
    EXPECT_EQ(opened, requested + 3);
    auto* play = app->GetEngine().FindObjectOfType<PlayController>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(Screens().PlayController.Get(), play);
    EXPECT_EQ(Screens().currentStage.Get(), play);
    EXPECT_EQ(GameState::PlayController(), play);
    EXPECT_EQ(play->GameStatus, START) << "opening the play stage shows the menu";
}

TEST_F(StageFlow, StoredRecordWithoutFirstOpenShowsTheMainStageThenPlay) {
    StoreRecordNotFirstOpen();
    StartApp();
    long requested = RunUntilSwitchRequested();
    EXPECT_EQ(Screens().stateGame, StateGame::MAIN);
    long opened = RunUntilOpened();
    EXPECT_EQ(opened, requested + 3);
    auto* main = app->GetEngine().FindObjectOfType<MainController>();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Screens().MainController.Get(), main);
    EXPECT_EQ(Screens().currentStage.Get(), main);
    EXPECT_EQ(calls->Count("ads.SetBannerShow(false)"), 1) << "the main stage hides the banner when it opens";

    main->Play();
    EXPECT_TRUE(ScreenManager::isLoadScreen());
    EXPECT_EQ(Screens().stateGame, StateGame::PLAY);
    EXPECT_EQ(Screens().backState, StateGame::MAIN);
    RunUntilOpened();
    EXPECT_EQ(app->GetEngine().Scenes().ActiveScene()->Name(), ScreenManager::PLAY_SCENE);
}

/// A main-stage controller that counts how often the screen manager opens it.
class ProbeMainController : public MainController {
public:
    static inline int Opened = 0;
    void OnStageOpen() override {
        ++Opened;
        MainController::OnStageOpen();
    }
};

TEST_F(StageFlow, ANewSwitchAbandonsTheEarlierOne) {
    StoreRecordNotFirstOpen();
    StartApp();
    ProbeMainController::Opened = 0;
    app->GetEngine().Scenes().Register(ScreenManager::MAIN_SCENE, [] {
        GameObject::Create("MainController")->AddComponent<ProbeMainController>();
    });
    RunUntilSwitchRequested();
    RunUntilOpened();
    ASSERT_EQ(Screens().stateGame, StateGame::MAIN);
    ASSERT_EQ(ProbeMainController::Opened, 1);

    // Case 0: the second request comes in the same frame: "Main" is never built again.
    // Case 1: it comes a frame later, once the first scene was built: that stage is never opened.
    for (int framesBetween : {0, 1}) {
        SCOPED_TRACE(framesBetween);
        int firstCalled = 0, secondCalled = 0;
        Screens().OpenStage(StateGame::MAIN, [&] { ++firstCalled; });
        Frames(framesBetween);
        if (framesBetween == 1) {
            EXPECT_EQ(app->GetEngine().Scenes().ActiveScene()->Name(), ScreenManager::MAIN_SCENE);
        }
        Screens().OpenStage(StateGame::PLAY, [&] { ++secondCalled; });
        RunUntilOpened();
        EXPECT_EQ(firstCalled, 0);
        EXPECT_EQ(secondCalled, 1);
        EXPECT_EQ(Screens().stateGame, StateGame::PLAY);
        EXPECT_EQ(Screens().currentStage.Get(), app->GetEngine().FindObjectOfType<PlayController>());
        EXPECT_EQ(app->GetEngine().Scenes().ActiveScene()->Name(), ScreenManager::PLAY_SCENE);
        EXPECT_EQ(ProbeMainController::Opened, 1) << "the abandoned main stage opened";
        Frames(5);
        EXPECT_EQ(secondCalled, 1);
    }
}

TEST_F(StageFlow, PauseAndQuitStampTheLeavingMomentResumeDoesNot) {
    StartApp();
    Frames(2);
    EXPECT_EQ(Stored().LastOnlineTime, 0) << "a new record is saved with no moment";
    int writes = store->WriteCount;

    app->Pause(true);
    EXPECT_GT(store->WriteCount, writes);
    EXPECT_EQ(Stored().LastOnlineTime, clock.NowTicks());
    EXPECT_EQ(Preference::Instance().DataGame.LastOnlineTime, clock.NowTicks());
    const int64_t pausedAt = clock.NowTicks();

    clock.Advance(3600);
    writes = store->WriteCount;
    Preference::Instance().DataGame.Coin = 77;  // a change made while away reaches the store on resume
    app->Pause(false);
    EXPECT_GT(store->WriteCount, writes);
    EXPECT_EQ(Stored().LastOnlineTime, pausedAt);
    EXPECT_EQ(Stored().Coin, 77);

    clock.Advance(60);
    app->Quit();
    EXPECT_EQ(Stored().LastOnlineTime, clock.NowTicks());
    EXPECT_TRUE(app->QuitRequested());
    writes = store->WriteCount;
    app->Quit();
    EXPECT_EQ(store->WriteCount, writes) << "a second quit sends nothing";
}

TEST_F(StageFlow, FocusAndQuitInTheInputFrameReachTheGame) {
    StartApp();
    Frames(2);
    InputFrame input;
    input.focusLost = true;
    app->SetInput(input);
    EXPECT_EQ(Stored().LastOnlineTime, clock.NowTicks());
    clock.Advance(10);
    input = {};
    input.quit = true;
    app->SetInput(input);
    EXPECT_EQ(Stored().LastOnlineTime, clock.NowTicks());
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace qv::test
