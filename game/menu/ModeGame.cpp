/*
 * Switches between challenge and survival mode and slides the matching card into a window. A click
 * reaches ChangeMode, which flips the play controller's SurvivalMode or, while survival is locked,
 * previews the locked card and lets a delayed call bring the challenge card back. SetModeGame
 * moves the cards and then sets the menu's groups from SurvivalMode, so the flag must be changed
 * before the call. CheckFocus handles the blinking arrows on its own.
 */
#include "game/menu/ModeGame.h"

#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/PlayController.h"
#include "game/core/Preference.h"
#include "game/dialogs/ClickBinding.h"
#include "game/menu/MenuUI.h"

namespace qv {
namespace {
void SetParentActive(const Ref<Text>& child, bool active) {
    if (Text* t = child.Get())
        if (Transform* parent = t->GetTransform()->Parent()) parent->GetGameObject()->SetActive(active);
}
void SetActive(const Ref<RectTransform>& card, bool active) {
    if (RectTransform* r = card.Get()) r->GetGameObject()->SetActive(active);
}
/// Endless fade of an arrow to the blink opacity and back.
TweenHandle Blink(Image* arrow) {
    return Tween::ToAlpha(
               arrow, [arrow] { return arrow->GetColor(); }, [arrow](Color c) { arrow->SetColor(c); },
               ModeGame::BLINK_ALPHA, ModeGame::BLINK_TIME)
        .SetLoops(-1, LoopType::Yoyo);
}
}  // namespace

void ModeGame::Start() {
    // A second binding would make one click switch the mode twice.
    if (_bound) return;
    _bound = true;
    BindClick(Button.Get(), this, &ModeGame::ChangeMode);
}

void ModeGame::ChangeMode() {
    qv::PlayController* play = PlayController.Get();
    if (!play) return;
    DataGame& data = Preference::Instance().DataGame;
    if (play->SurvivalMode) {
        play->SurvivalMode = false;
        SetModeGame(CARD_CHALLENGE);
    } else if (data.CurrentLevel > SURVIVAL_AFTER_LEVEL) {
        play->SurvivalMode = true;
        // Must be cleared before CheckFocus, which reads it and then leaves the arrows white and
        // still.
        data.FirstChangeMode = false;
        CheckFocus();
        SetModeGame(CARD_SURVIVAL);
    } else {
        // SurvivalMode stays false during the preview, so the menu keeps showing the level group.
        SetModeGame(CARD_LOCKED);
        // A click during the preview starts the second again.
        _sequence.Kill();
        _sequence = Tween::DelayedCall(LOCKED_TIME, [self = Ref<ModeGame>(this)] {
            if (ModeGame* mode = self.Get()) mode->SetModeGame(CARD_CHALLENGE);
        });
        _sequence.SetTarget(this);
    }
}

void ModeGame::CheckFocus() {
    // The menu calls this at every opening, so old blinks are stopped before new ones start. A
    // stopped blink can leave its arrow half faded, hence the reset to white.
    _tweenFade1.Kill();
    _tweenFade2.Kill();
    Image* next = NextMode.Get();
    Image* pre = PreMode.Get();
    if (next) next->SetColor(Color::White());
    if (pre) pre->SetColor(Color::White());
    const DataGame& data = Preference::Instance().DataGame;
    if (!data.FirstChangeMode || data.CurrentLevel <= SURVIVAL_AFTER_LEVEL) return;
    if (next) _tweenFade1 = Blink(next);
    if (pre) _tweenFade2 = Blink(pre);
}

float ModeGame::OutsideX(const RectTransform* card, float sign) const {
    const float window = RectMask ? RectMask->GetRect().width : 0.f;
    // Puts the card's near edge on the window's edge, for a card with a centred pivot: a window of
    // 600 and a card of 400 give 500, or -500 with sign -1.
    return sign * (window / 2 + card->GetRect().width / 2);
}

TweenHandle ModeGame::Slide(RectTransform* card, float x, bool hideAtEnd) {
    if (!card) return {};
    // The slide starts from wherever the card is now, so a change of mode in mid-slide goes on
    // without a jump.
    TweenHandle tween = TweenLocalMoveX(card->GetTransform(), x, SLIDE_TIME);
    if (hideAtEnd)
        tween.OnComplete([ref = Ref<RectTransform>(card)] {
            if (RectTransform* r = ref.Get()) r->GetGameObject()->SetActive(false);
        });
    return tween;
}

// Inputs: the card code and the cards' current places. State: the three slide handles, replaced. Outputs:
// the shown card slides to the window's centre, the others out of it (survival cards to the right, the
// challenge card to the left) and are deactivated when they get there.
void ModeGame::SetModeGame(int type) {
    // An old slide left running could reach its end and deactivate the card that is now being
    // shown.
    _tweenCha.Kill();
    _tweenSur.Kill();
    _tweenDis.Kill();
    RectTransform* challenge = GoChalenger.Get();
    RectTransform* survival = GoSurvival.Get();
    RectTransform* locked = GoSurvivalDisable.Get();
    if (type == CARD_CHALLENGE) {
        SetActive(GoChalenger, true);
        _tweenCha = Slide(challenge, 0, false);
        if (survival) _tweenSur = Slide(survival, OutsideX(survival, 1), true);
        if (locked) _tweenDis = Slide(locked, OutsideX(locked, 1), true);
    } else if (type == CARD_LOCKED) {
        SetActive(GoSurvivalDisable, true);
        // Both survival cards use the same side of the window, so the other one is switched off at
        // once instead of sliding across this one.
        SetActive(GoSurvival, false);
        _tweenDis = Slide(locked, 0, false);
        if (challenge) _tweenCha = Slide(challenge, OutsideX(challenge, -1), true);
    } else {
        SetActive(GoSurvival, true);
        SetActive(GoSurvivalDisable, false);
        _tweenSur = Slide(survival, 0, false);
        if (challenge) _tweenCha = Slide(challenge, OutsideX(challenge, -1), true);
    }
    ShowMenuGroups();
}

// Follows the same rule as MenuUI::Open, because the mode can change while the menu is already
// open.
void ModeGame::ShowMenuGroups() {
    qv::PlayController* play = PlayController.Get();
    if (!play) return;
    if (qv::MenuUI* menu = play->MenuUI.Get()) {
        SetParentActive(menu->TextLevel, !play->SurvivalMode);
        SetParentActive(menu->TextHighScore, play->SurvivalMode);
    }
}

}  // namespace qv
