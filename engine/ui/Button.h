#pragma once
// A clickable UI element: press and release over it (no drag) calls its listeners.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace qv {

class Button : public Selectable, public IPointerClickHandler {
public:
    /// Called on each click while the button is interactable.
    UIEvent<>& OnClick() { return _onClick; }
    /// Clicks the button from code (same checks as a pointer click).
    void Press();
    void OnPointerClick(const PointerEventData& data) override;

private:
    UIEvent<> _onClick;
};

}  // namespace qv
