/*
 * Polls every frame whether a rewarded video is ready and switches the spinner, icon and button to
 * match. No ads controller counts as not ready.
 */
#include "game/app/AdButton.h"

#include "engine/tween/TransformTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/AdsController.h"
#include "game/app/GameController.h"

namespace qv {

void AdButton::Start() {
    if (Image* load = Load.Get())
        _spin = TweenLocalRotate(load->GetTransform(), -360.f, SPIN_TIME, RotateMode::FastBeyond360)
                    .SetEase(Ease::Linear)
                    .SetLoops(-1, LoopType::Restart);
}

void AdButton::Update() {
    qv::AdsController* ads = GameController::AdsController();
    const bool ready = ads && ads->IsReady();
    if (Image* load = Load.Get()) load->GetGameObject()->SetActive(!ready);
    if (Image* icon = Icon.Get()) icon->GetGameObject()->SetActive(ready);
    // The member Button hides the class name here, hence the qv:: prefix.
    if (qv::Button* button = Button.Get()) button->SetInteractable(ready);
}

// The spin loops forever, so it has to be ended here.
void AdButton::OnDestroy() { _spin.Kill(); }

}  // namespace qv
