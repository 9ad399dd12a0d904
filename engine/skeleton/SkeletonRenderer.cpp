#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/core/Transform.h"

namespace qv {

SkeletonRenderer::SkeletonRenderer(SkeletonAnimationDef def) : SkeletonAnimation(*this, def) {
    SetSortingOrder(def.SortingOrder);
}

void SkeletonRenderer::Awake() { GetSkeleton(); }

void SkeletonRenderer::Draw(DrawContext& context) {
    RefreshPose();
    DrawSlots(context, GetSkeleton().RootMatrix(), GetColor());
}

void SkeletonRenderer::HashState(StateHasher& h) const { HashAnimation(h); }

}  // namespace qv
