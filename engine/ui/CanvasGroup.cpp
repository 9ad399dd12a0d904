/*
 * Walks from the object up through its parents: an active group that is not interactable refuses,
 * and one that ignores its parents ends the walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace qv {

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->Parent()) {
        auto* g = t->GetGameObject()->GetComponent<CanvasGroup>();
        if (!g || !g->IsActiveAndEnabled()) continue;
        if (!g->Interactable()) return false;
        if (g->IgnoreParentGroups()) return true;
    }
    return true;
}

}  // namespace qv
