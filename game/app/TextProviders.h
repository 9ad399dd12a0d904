#pragma once
// A provider of all three services that turns each call into one line of text, such as
// "ads.SetBannerShow(true)" or "analytics.LogEvent(start_game,level,0)", and hands it to Write.
// No ad is ever ready and no callback is ever invoked, which is the shipped game's behaviour.
#include "game/app/ServiceProviders.h"

#include <string>

namespace qv {

class TextProviders : public AdsProvider, public AnalyticsProvider, public PlayServiceProvider {
public:
    /// Whether the queries IsReady and IsShow are written too (the ad button asks every frame).
    bool WriteQueries = true;

    bool IsReady() override;
    bool IsShow() override;
    void ShowReward(AdCallBack callback) override;
    void RequestBanner() override;
    void DestroyBanner() override;
    void SetBannerShow(bool isShow) override;
    void RequestInterstitial() override;
    void ShowInterstitial() override;
    void RequestRewardAdmob() override;

    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) override;
    void LogEvent(const std::string& eventName, const std::string& paramName,
                  const std::string& paramValue) override;
    void FBLogEvent(const std::string& eventName, const std::string& paramName, float paramValue) override;

    void Signin() override;
    void PostScore(const std::string& leaderboard, int score) override;
    void PostLevel(const std::string& leaderboard, int score) override;
    void OpenLeaderBoard() override;

    /// A float as the call lines write it: shortest general form ("0", "1.1", "12.5").
    static std::string Number(float value);

protected:
    /// Receives each call line.
    virtual void Write(std::string line) = 0;
    /// What IsReady answers; false unless a derived provider says otherwise.
    virtual bool Ready() { return false; }
    /// Receives the callback of ShowReward after it was written; dropped by default.
    virtual void KeepReward(AdCallBack) {}
};

/// Writes every call (queries excepted) to the developer log; plugged in with QUORVANE_LOG=1.
class LoggingProviders : public TextProviders {
public:
    LoggingProviders() { WriteQueries = false; }

protected:
    void Write(std::string line) override;
};

}  // namespace qv
