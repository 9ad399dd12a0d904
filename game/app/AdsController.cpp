/*
 * Forwards each ad call to the plugged provider, or does nothing when there is none. Awake picks
 * up the provider from AppContext, and Update passes the frame tick on.
 */
#include "game/app/AdsController.h"

#include "game/app/AppContext.h"

namespace qv {

void AdsController::Awake() {
    // A provider set before Awake takes precedence over the one in AppContext.
    if (!_provider) _provider = AppContext::Get().AdsProviderToPlug;
}

bool AdsController::IsReady() { return _provider && _provider->IsReady(); }
bool AdsController::IsShow() { return _provider && _provider->IsShow(); }
void AdsController::ShowReward(AdCallBack callback) {
    // Without a provider the callback is dropped, so callers can't wait for it.
    if (_provider) _provider->ShowReward(std::move(callback));
}
void AdsController::RequestBanner() {
    if (_provider) _provider->RequestBanner();
}
void AdsController::DestroyBanner() {
    if (_provider) _provider->DestroyBanner();
}
void AdsController::SetBannerShow(bool isShow) {
    if (_provider) _provider->SetBannerShow(isShow);
}
void AdsController::RequestInterstitial() {
    if (_provider) _provider->RequestInterstitial();
}
void AdsController::ShowInterstitial() {
    if (_provider) _provider->ShowInterstitial();
}
void AdsController::RequestRewardAdmob() {
    if (_provider) _provider->RequestRewardAdmob();
}
void AdsController::Update() {
    if (_provider) _provider->Update();
}

}  // namespace qv
