/*
 * Connects the play button to the stage switch and updates the ads controller at two moments:
 * opening the stage turns the banner off, and returning from the background clears IsShowInter.
 */
#include "game/app/MainController.h"

#include "engine/ui/Button.h"
#include "game/app/AdsController.h"
#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"

namespace qv {

void MainController::Start() {
    StageController::Start();
    if (qv::Button* play = ButtonPlay.Get()) {
        // The listener holds a Ref instead of a bare this, so a click that arrives after the
        // controller is gone finds Live() null and does nothing.
        Ref<MainController> self(this);
        play->OnClick().AddListener([self] {
            if (MainController* controller = self.Live()) controller->Play();
        });
    }
}

void MainController::Play() {
    if (qv::ScreenManager* screens = GameController::ScreenManager()) screens->OpenStage(StateGame::PLAY);
    StageController::OnStageOpen();
}

void MainController::OnStageOpen() {
    StageController::OnStageOpen();
    if (qv::AdsController* ads = GameController::AdsController()) ads->SetBannerShow(false);
}

void MainController::OnApplicationPause(bool paused) {
    // Coming back from the background: whatever interstitial was up is gone.
    if (!paused)
        if (qv::AdsController* ads = GameController::AdsController()) ads->IsShowInter = false;
}

}  // namespace qv
