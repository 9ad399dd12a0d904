/*
 * Turns pointer events and the interactable switch into one of three looks and shows it on the
 * target graphic. The handlers only set _pressed and _inside, CurrentState derives the state from
 * them, and ApplyState picks the tint or sprite. A tint change normally just starts a fade, which
 * Update then advances.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace qv {

bool Selectable::IsInteractable() const {
    return _interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetInteractable(bool on) {
    _interactable = on;
    // Drops the press, so switching back on while the pointer is still held shows Normal, not
    // Pressed.
    if (!on) _pressed = false;
    ApplyState(false);
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _target.Get()) return g;
    return GetComponent<Graphic>();
}

Selectable::State Selectable::CurrentState() const {
    if (!IsInteractable()) return State::Disabled;
    // Leaving the graphic keeps _pressed, so a held pointer that comes back shows Pressed again.
    return _pressed && _inside ? State::Pressed : State::Normal;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    _pressed = true;
    _inside = true;
    ApplyState(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    ApplyState(false);
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _inside = true;
    ApplyState(false);
}

void Selectable::OnPointerExit(const PointerEventData&) {
    _inside = false;
    ApplyState(false);
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    _pressed = false;
    _inside = false;
    ApplyState(true);
}

void Selectable::ApplyState(bool instant) {
    Graphic* g = TargetGraphic();
    if (!g) return;
    State s = CurrentState();
    if (_transition == Transition::ColorTint) {
        Color c = s == State::Pressed ? _colors.pressed
                                      : (s == State::Disabled ? _colors.disabled : _colors.normal);
        c = c * Color{_colors.colorMultiplier, _colors.colorMultiplier, _colors.colorMultiplier,
                      _colors.colorMultiplier};
        // Update calls this every frame; without this return a running fade would start over each
        // time.
        if (c == _tintTo && !instant) return;
        // Starts from the tint on screen, so a fade cut short by a new state doesn't jump.
        _tintFrom = g->Tint();
        _tintTo = c;
        _fade = instant || _colors.fadeDuration <= 0 ? 1.f : 0.f;
        g->SetTint(_fade >= 1 ? _tintTo : _tintFrom);
    } else {
        g->SetTint({1, 1, 1, 1});
    }
    if (auto* image = dynamic_cast<Image*>(g)) {
        const Sprite* swap = nullptr;
        if (_transition == Transition::SpriteSwap)
            swap =
                s == State::Pressed ? _sprites.pressed : (s == State::Disabled ? _sprites.disabled : nullptr);
        image->SetOverrideSprite(swap);
    }
}

void Selectable::Update() {
    // A CanvasGroup above may have switched interaction off or on since the last frame.
    if (_transition == Transition::ColorTint) ApplyState(false);
    if (_fade >= 1) return;
    Graphic* g = TargetGraphic();
    if (!g) return;
    Engine* e = Engine::CurrentOrNull();
    float dt = e ? e->UnscaledDeltaTime() : 0;
    // With fadeDuration 0.1, a frame of 0.025 s adds 0.25, so the fade takes four such frames.
    _fade = _colors.fadeDuration > 0 ? std::min(1.f, _fade + dt / _colors.fadeDuration) : 1.f;
    g->SetTint(Lerp(_tintFrom, _tintTo, _fade));
}

}  // namespace qv
