/*
 * Draws a skeleton as a world renderer: the definition's tint becomes the starting colour, and the
 * pose is refreshed from the animation state before the slots are drawn.
 */
#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/core/Transform.h"

namespace qv {

SkeletonRenderer::SkeletonRenderer(SkeletonAnimationDef def)
    : SkeletonAnimation(*this, def), _color(def.Tint) {
    SetSortingOrder(def.SortingOrder);
}

void SkeletonRenderer::Awake() { GetSkeleton(); }

void SkeletonRenderer::Draw(DrawContext& context) {
    RefreshPose();
    DrawSlots(context, GetSkeleton().RootMatrix(), _color);
}

void SkeletonRenderer::HashState(StateHasher& h) const { HashAnimation(h, _color); }

}  // namespace qv
