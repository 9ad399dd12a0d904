/*
 * Runs the click listeners only while the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace qv {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    _onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace qv
