// The ad, analytics and games-service facades: what the shipped game does (nothing, no ad ready, no
// callback), and what a plugged provider sees from each call.
#include "AppFixture.h"

#include "engine/core/Log.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/GPGSIds.h"
#include "game/app/GameController.h"
#include "game/app/PlayServiceController.h"

namespace qv::test {
namespace {

class Facades : public AppFixture {};

// Builds the app by hand, since StartApp would plug the recorder. The log must be off as well:
// with it on, an app without providers gets the logging one, as the next test shows.
TEST_F(Facades, WithoutAProviderNothingHappensAndNoRewardIsEverPaid) {
    store = std::make_shared<MemoryPreferenceStore>();
    GameAppConfig config;
    config.store = store;
    config.clock = &clock;
    Log::SetEnabled(false);
    app = std::make_unique<GameApp>(config);  // no providers at all
    AdsController& ads = *GameController::AdsController();
    EXPECT_EQ(ads.Provider(), nullptr);
    EXPECT_FALSE(ads.IsReady());
    EXPECT_FALSE(ads.IsShow());
    int rewarded = 0;
    ads.ShowReward([&] { ++rewarded; });
    ads.RequestBanner();
    ads.SetBannerShow(true);
    ads.RequestInterstitial();
    ads.ShowInterstitial();
    ads.RequestRewardAdmob();
    ads.DestroyBanner();
    GameController::AnalyticsController()->LogEvent("start_game", "level", 0.f);
    GameController::PlayServiceController()->PostScore(10);
    // Two seconds of frames, so that a reward callback put off to a later frame would be caught
    // too and not just one run inside ShowReward.
    Frames(120);
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(ads.IsShowBanner);
    EXPECT_FALSE(ads.IsLoadBanner);
}

TEST_F(Facades, DeveloperLogPlugsTheLoggingProvider) {
    Log::SetEnabled(true);
    GameAppConfig config;
    config.store = store;
    config.clock = &clock;
    app = std::make_unique<GameApp>(config);
    // The provider is chosen while the app is built, so the log need be on just for that.
    // Switching it off here keeps the rest quiet and leaves the provider plugged.
    Log::SetEnabled(false);
    EXPECT_NE(dynamic_cast<LoggingProviders*>(GameController::AdsController()->Provider()), nullptr);
    EXPECT_FALSE(GameController::AdsController()->IsReady());
    int rewarded = 0;
    // The logging provider takes the request but doesn't run the callback, so a developer build
    // pays no reward either.
    GameController::AdsController()->ShowReward([&] { ++rewarded; });
    EXPECT_EQ(rewarded, 0);
}

TEST_F(Facades, ARecorderSeesEveryCallAsALine) {
    StartApp();
    AdsController& ads = *GameController::AdsController();
    AnalyticsController& analytics = *GameController::AnalyticsController();
    PlayServiceController& play = *GameController::PlayServiceController();
    // Starting the app already makes calls through the facades. They are dropped so that the list
    // below holds this test's calls alone.
    calls->Calls.clear();

    ads.SetBannerShow(true);
    ads.SetBannerShow(false);
    EXPECT_FALSE(ads.IsReady());
    analytics.LogEvent("start_game_surviral");
    analytics.LogEvent("start_game", "level", 0.f);
    analytics.LogEvent("upgrade_power", "power", 1.1f);
    analytics.LogEvent("use_cannon", "id", "3");  // a literal stays text
    analytics.FBLogEvent("fb", "value", 2.5f);
    play.PostScore(120);
    play.PostLevel(7);
    play.OpenLeaderBoard();
    play.Signin();
    // The whole list is compared, so an extra, missing or reordered call fails. Queries such as
    // IsReady are recorded too, and floats are written in short form: 0.f as 0 and 1.1f as 1.1.
    // The leaderboard ids are added by the facade, whose callers pass just the number.
    EXPECT_EQ(calls->Calls, (std::vector<std::string>{
                                "ads.SetBannerShow(true)",
                                "ads.SetBannerShow(false)",
                                "ads.IsReady()",
                                "analytics.LogEvent(start_game_surviral)",
                                "analytics.LogEvent(start_game,level,0)",
                                "analytics.LogEvent(upgrade_power,power,1.1)",
                                "analytics.LogEvent(use_cannon,id,3)",
                                "analytics.FBLogEvent(fb,value,2.5)",
                                std::string("play.PostScore(") + GPGSIds::leaderboard_survival + ",120)",
                                std::string("play.PostLevel(") + GPGSIds::leaderboard_level + ",7)",
                                "play.OpenLeaderBoard()",
                                "play.Signin()",
                            }));
    EXPECT_EQ(calls->With("play.").size(), 4u);
}

// ShowReward hands the callback to the provider, which keeps it until WatchReward runs it.
// WatchReward returns whether there was one to run, hence false before any request and again once
// the callback is used up.
TEST_F(Facades, ARecorderCanPayARewardOnlyWhenTheVideoIsWatched) {
    StartApp();
    AdsController& ads = *GameController::AdsController();
    int rewarded = 0;
    EXPECT_FALSE(calls->WatchReward()) << "no video was asked for";
    calls->AdReady = true;
    EXPECT_TRUE(ads.IsReady());
    ads.ShowReward([&] { ++rewarded; });
    EXPECT_EQ(rewarded, 0);
    EXPECT_TRUE(calls->WatchReward());
    EXPECT_FALSE(calls->WatchReward()) << "a callback runs once";
    EXPECT_EQ(rewarded, 1);
}

// These strings are what the analytics service receives, so changing one starts a new series
// there. They can differ from the constant's name, as Gem2 and "GemX2" do. The leaderboard ids
// must equal the values defined for the build. No app is needed, as all of them are static.
TEST(AnalyticsNames, StaticNamesOfTheFacade) {
    EXPECT_STREQ(AnalyticsController::START_TUTORIAL_STEP, "Start_tutorial");
    EXPECT_STREQ(AnalyticsController::WATCH_ADS_TYPE, "Type");
    EXPECT_STREQ(AnalyticsController::DAILY_REWARD, "Daily_Reward");
    EXPECT_STREQ(AnalyticsController::Gem2, "GemX2");
    EXPECT_STREQ(AnalyticsController::START_GAME, "Start_game");
    EXPECT_STREQ(AnalyticsController::USE_BIN, "Use_bin");
    EXPECT_STREQ(GPGSIds::leaderboard_level, QV_LEADERBOARD_LEVEL);
    EXPECT_STREQ(GPGSIds::leaderboard_survival, QV_LEADERBOARD_SURVIVAL);
}

}  // namespace
}  // namespace qv::test
