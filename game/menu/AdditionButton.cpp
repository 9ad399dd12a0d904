#include "game/menu/AdditionButton.h"

#include "engine/tween/TransformTween.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/effects/VeskPool.h"
#include "game/menu/EffectButton.h"

namespace qv {
namespace {

void PlayClick() {
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::EFFECT_CLICK);
}

/// The ripple template of a feedback kind, or null for the kinds without one.
const Prefab* RipplePrefab(EFFECT_TYPE type) {
    using P = DATA_RESOURCES::PREFAB;
    switch (type) {
        case EFFECT_TYPE::CIRCLE:
            return Engine::Current().LoadPrefab(P::CIRCLE_BUTTON_EFFECT);
        case EFFECT_TYPE::RECTANGLE:
            return Engine::Current().LoadPrefab(P::REC_BUTTON_EFFECT);
        default:
            return nullptr;
    }
}

}  // namespace

void AdditionButton::Awake() {
    BaseController::Awake();
    if (EffectType == EFFECT_TYPE::NOEFF) {
        if (Button* button = GetComponent<Button>()) button->OnClick().AddListener(PlayClick);
        return;
    }
    EventTrigger* events = GetComponent<EventTrigger>();
    if (!events) events = GetGameObject()->AddComponent<EventTrigger>();
    trigger = events;
    Ref<AdditionButton> self(this);
    events->AddListener(EventTriggerType::PointerDown, [self](const PointerEventData&) {
        if (AdditionButton* b = self.Live()) b->EffectOnDown();
    });
    events->AddListener(EventTriggerType::PointerUp, [self](const PointerEventData&) {
        if (AdditionButton* b = self.Live()) b->EffectOnExit();
    });
}

void AdditionButton::EffectOnDown() {
    // A button that is switched off (a video button with no video ready) must not look or sound pressed.
    if (const Button* button = GetComponent<Button>(); button && !button->IsInteractable()) return;
    PlayClick();
    TweenScale(GetTransform(), PRESSED_SCALE, SCALE_TIME);
    const Prefab* ripple = RipplePrefab(EffectType);
    if (!ripple) return;
    // Ripples come and go with every press: pooled, so pressing costs no allocation.
    GameObject* go = VeskPool::Spawn(ripple, GetTransform());
    if (EffectButton* effect = go ? go->GetComponent<EffectButton>() : nullptr)
        effect->StartEff(GetComponent<Image>());
}

void AdditionButton::EffectOnExit() { TweenScale(GetTransform(), 1.f, SCALE_TIME); }

}  // namespace qv
