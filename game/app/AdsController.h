#pragma once
// The ad facade: banner, interstitial and rewarded video. Without a provider (the shipped game) every
// operation does nothing, no ad is ever ready or showing and no callback is ever invoked.
#include "engine/core/Engine.h"
#include "game/app/ServiceProviders.h"

#include <memory>

namespace qv {

class AdsController : public Behaviour {
public:
    /// Callback of the rewarded video being shown; the game never sets it.
    AdCallBack adCallBack;
    /// Provider state; the game only writes IsShowInter (false when the app returns to the main stage).
    bool IsShowBanner = false;
    bool IsLoadBanner = false;
    bool IsShowInter = false;

    /// Plugs a provider in (null: none). Shared so that a test can keep reading its recorder.
    void SetProvider(std::shared_ptr<AdsProvider> provider) { _provider = std::move(provider); }
    AdsProvider* Provider() const { return _provider.get(); }

    /// A rewarded video can be shown now.
    bool IsReady();
    /// An ad is being shown.
    bool IsShow();
    /// Shows a rewarded video; callback runs once if it was watched to the end (never without a provider).
    void ShowReward(AdCallBack callback);
    void RequestBanner();
    void DestroyBanner();
    void SetBannerShow(bool isShow);
    void RequestInterstitial();
    void ShowInterstitial();
    void RequestRewardAdmob();

    void Awake() override;
    void Update() override;

private:
    std::shared_ptr<AdsProvider> _provider;
};

}  // namespace qv
