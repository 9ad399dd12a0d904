#pragma once
// What a provider of the outside services (ad network, analytics, games service) plugs in behind the
// facades. The shipped game plugs none: the facades then do nothing, report no ad ready and never call back.
#include <functional>
#include <string>

namespace qv {

/// Invoked by the ad provider once, when the player has watched a rewarded video to the end.
using AdCallBack = std::function<void()>;

class AdsProvider {
public:
    virtual ~AdsProvider() = default;
    /// A rewarded video can be shown now.
    virtual bool IsReady() = 0;
    /// An ad is being shown.
    virtual bool IsShow() = 0;
    /// Shows a rewarded video; must invoke callback once, and only if the video was watched to the end.
    virtual void ShowReward(AdCallBack callback) = 0;
    virtual void RequestBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void SetBannerShow(bool isShow) = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void RequestRewardAdmob() = 0;
    /// Once per frame, for the provider's housekeeping.
    virtual void Update() {}
};

class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& paramName, float paramValue) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& paramName,
                          const std::string& paramValue) = 0;
    virtual void FBLogEvent(const std::string& eventName, const std::string& paramName, float paramValue) = 0;
};

class PlayServiceProvider {
public:
    virtual ~PlayServiceProvider() = default;
    virtual void Signin() = 0;
    /// Posts a survival score under the leaderboard id given.
    virtual void PostScore(const std::string& leaderboard, int score) = 0;
    /// Posts a level reached under the leaderboard id given.
    virtual void PostLevel(const std::string& leaderboard, int score) = 0;
    virtual void OpenLeaderBoard() = 0;
};

}  // namespace qv
