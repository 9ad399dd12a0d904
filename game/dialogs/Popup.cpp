/*
 * Opens and closes a dialog with two parallel tweens, one for the backdrop's alpha and one for the
 * panel's x. On opening the fade carries the completion; on closing the slide does, and its end
 * deactivates the dialog and may turn the banner off. Show and Hide first kill both tweens, so the
 * latest call decides the outcome.
 */
#include "game/dialogs/Popup.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AdsController.h"
#include "game/app/GameController.h"
#include "game/app/GameState.h"
#include "game/app/ScreenManager.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/DialogManager.h"

#include <functional>
#include <utility>

namespace qv {
namespace {
/// True while the stage open in the screen manager is the play stage.
bool PlayStageOpen(qv::ScreenManager* screens) {
    StageController* current = screens->currentStage.Get();
    qv::PlayController* play = screens->PlayController.Get();
    return current && play && current == static_cast<StageController*>(play);
}

float AnchoredX(RectTransform* rect) { return rect->AnchoredPosition().x; }
void SetAnchoredX(RectTransform* rect, float x) {
    rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
}

/// A tween of the anchored x of a rectangle (its target, so it dies with it).
TweenHandle SlideX(RectTransform* rect, float to, float duration) {
    return Tween::To(
        rect, [rect] { return AnchoredX(rect); }, [rect](float x) { SetAnchoredX(rect, x); }, to, duration);
}

TweenHandle FadeAlpha(Image* image, float to, float duration) {
    return Tween::ToAlpha(
        image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); }, to, duration);
}
}  // namespace

// Prefers the screen manager's live play controller and falls back to the one in GameState, so
// callers must still handle null.
qv::PlayController* Popup::Play() {
    if (qv::ScreenManager* screens = GameController::ScreenManager())
        if (qv::PlayController* play = screens->PlayController.Live()) return play;
    return GameState::PlayController();
}

void Popup::Awake() { CaptureBlurColor(); }

// Captures once only, because a closed dialog's backdrop has alpha 0; reading it again would make
// later openings fade to nothing. Show calls this too, before it zeroes the alpha, in case no
// backdrop was set at Awake.
void Popup::CaptureBlurColor() {
    if (_blurCaptured) return;
    if (Image* blur = BackgroundBlur.Get()) {
        _blurColor = blur->GetColor();
        _blurCaptured = true;
    }
}

// Half of each width puts the panel edge to edge with the dialog: widths 1080 and 900 give 540 +
// 450 = 990, so it enters from -990 and leaves towards 990.
float Popup::OffScreenX() const {
    RectTransform* self = GetComponent<RectTransform>();
    RectTransform* group = Group.Get();
    float W = self ? self->Size().x : 0.f;
    float w = group ? group->Size().x : 0.f;
    return W / 2 + w / 2;
}

void Popup::Show() {
    GetTransform()->SetAsLastSibling();
    _backgroundBlurTweener.Kill();
    // A closing slide still running would deactivate the dialog just opened; it goes.
    _groupTween.Kill();
    _closing = false;
    GetGameObject()->SetActive(true);
    CaptureBlurColor();

    std::function<void()> complete = [self = Ref<Popup>(this)] {
        if (Popup* p = self.Get()) p->OnShowComplete();
    };
    if (Image* blur = BackgroundBlur.Get()) {
        Color start = _blurColor;
        start.a = 0;
        blur->SetColor(start);
        _backgroundBlurTweener = FadeAlpha(blur, _blurColor.a, _timeOpen).OnComplete(std::move(complete));
    } else {
        // With no backdrop to fade, a timer of the same length keeps OnShowComplete coming.
        _backgroundBlurTweener = Tween::DelayedCall(_timeOpen, std::move(complete)).SetTarget(this);
    }
    if (RectTransform* group = Group.Get()) {
        group->SetAnchoredPosition({-OffScreenX(), 0});
        _groupTween = SlideX(group, 0.f, _timeOpen).SetEase(Ease::OutBack);
    }
    if (RequestsBanner())
        if (AdsController* ads = GameController::AdsController()) ads->SetBannerShow(true);
}

void Popup::Hide() {
    if (!GetGameObject()->ActiveSelf()) return;
    // Killing the fade drops its completion, so a dialog hidden while still opening never gets
    // OnShowComplete for that opening.
    _backgroundBlurTweener.Kill();
    _groupTween.Kill();
    _closing = true;
    std::function<void()> afterClose = [self = Ref<Popup>(this)] {
        if (Popup* p = self.Get()) p->AfterClose();
    };
    if (RectTransform* group = Group.Get())
        _groupTween = SlideX(group, OffScreenX(), _timeClose).OnComplete(std::move(afterClose));
    else
        _groupTween = Tween::DelayedCall(_timeClose, std::move(afterClose)).SetTarget(this);
    if (Image* blur = BackgroundBlur.Get()) _backgroundBlurTweener = FadeAlpha(blur, 0.f, _timeClose);
}

// Deactivates first, so the count of active dialogs is taken with this one already off. The banner
// goes off only over the play stage, with NoAds unset and no dialog left active.
void Popup::AfterClose() {
    _closing = false;
    GetGameObject()->SetActive(false);
    qv::ScreenManager* screens = GameController::ScreenManager();
    qv::DialogManager* dialogs = GameController::DialogManager();
    AdsController* ads = GameController::AdsController();
    if (!screens || !ads || !PlayStageOpen(screens)) return;
    if (Preference::Instance().DataGame.NoAds) return;
    if (dialogs && dialogs->GetNumberActiveDialog() != 0) return;
    ads->SetBannerShow(false);
}

// The panel's slide is left running, so a pending close still completes.
void Popup::StopAllTweens() { _backgroundBlurTweener.Kill(); }

}  // namespace qv
