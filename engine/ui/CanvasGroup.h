#pragma once
// Opacity and input switches for a whole branch of the UI.
#include "engine/core/Component.h"

namespace qv {

/// Multiplies the alpha of everything below it (groups nest by multiplying); interactable false disables
/// buttons and sliders below; blocksRaycasts false lets the pointer pass through the whole branch.
class CanvasGroup : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool on) { _interactable = on; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    /// Ignores the groups above (alpha and switches start afresh here).
    bool IgnoreParentGroups() const { return _ignoreParent; }
    void SetIgnoreParentGroups(bool on) { _ignoreParent = on; }

    /// Whether selectables on this object are interactable as far as the groups above them say.
    static bool AllowsInteraction(const class GameObject* go);

    uint8_t Roles() const override { return ROLE_GROUP; }

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParent = false;
};

}  // namespace qv
