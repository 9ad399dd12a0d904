/*
 * Draws a skeleton as a canvas graphic, posing it from the animation state before drawing its
 * slots in the graphic's colour; the state hash also covers the scale.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include "engine/core/StateHasher.h"

namespace qv {

SkeletonGraphic::SkeletonGraphic(SkeletonAnimationDef def) : SkeletonAnimation(*this, def) {
    SetColor(def.Tint);
}

void SkeletonGraphic::Awake() { GetSkeleton(); }

void SkeletonGraphic::DrawGraphic(DrawContext& context) {
    RefreshPose();
    DrawSlots(context, GetSkeleton().RootMatrix(), DrawColor());
}

void SkeletonGraphic::HashState(StateHasher& h) const {
    HashAnimation(h, GetColor());
    h.Add(_scale);
}

}  // namespace qv
