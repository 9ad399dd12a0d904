/*
 * Looks up the rectangle on the graphic's own object; if there is none, no point hits it.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace qv {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::On(GetTransform()); }

bool Graphic::HitTest(Vec2 localPoint) const {
    RectTransform* r = GetRectTransform();
    return r && r->GetRect().Contains(localPoint);
}

}  // namespace qv
