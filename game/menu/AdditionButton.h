#pragma once
// Press feedback for a menu or dialog button: the click sound, a slight shrink while held and, for the
// CIRCLE and RECTANGLE kinds, a ripple that grows out of the button. Binds itself once, when created, and
// needs nothing from game logic.
#include "engine/core/Object.h"
#include "game/app/BaseController.h"

namespace qv {

class EventTrigger;

/// Which feedback a button gives.
enum class EFFECT_TYPE {
    /// Sound and shrink on press.
    NORMAL = 0,
    /// Sound, shrink and a circular ripple.
    CIRCLE = 1,
    /// Sound, shrink and a rectangular ripple.
    RECTANGLE = 2,
    /// Sound on click only (release over the button), no shrink.
    NOEFF = 3,
};

class AdditionButton : public BaseController {
public:
    /// Scale while pressed, and seconds of the shrink and of the way back.
    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float SCALE_TIME = 0.2f;

    AdditionButton() = default;
    explicit AdditionButton(EFFECT_TYPE type) : EffectType(type) {}

    /// The kind of feedback; read when the component is created.
    EFFECT_TYPE EffectType = EFFECT_TYPE::NORMAL;
    /// The pointer-event trigger the widget adds to its object (all kinds but NOEFF).
    Ref<EventTrigger> trigger;

    /// Press feedback: click sound (through the audio service's click delay), shrink, ripple; nothing while
    /// the button is switched off.
    void EffectOnDown();
    /// Release feedback: back to full size.
    void EffectOnExit();

    /// Binds the button's click (NOEFF) or the press and release (the other kinds).
    void Awake() override;
};

}  // namespace qv
