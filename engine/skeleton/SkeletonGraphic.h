#pragma once
// A skeleton drawn by a UI canvas, in its draw order and inside its masks (the cannon shop's pictures).
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Graphic.h"

namespace qv {

/// Skeleton space is the object's local space scaled by UNITS_PER_SKELETON_UNIT × Scale(): the skeleton's
/// origin sits at the object's pivot, and one skeleton unit covers 100 canvas units at scale 1 (a skeleton
/// looks the same size in the UI as in the world on the design screen). Colour is the Graphic's colour.
class SkeletonGraphic : public Graphic, public SkeletonAnimation {
public:
    static constexpr float UNITS_PER_SKELETON_UNIT = 100;

    explicit SkeletonGraphic(SkeletonAnimationDef def = {});

    /// Uniform scale of the skeleton inside its rectangle (1: 100 canvas units per skeleton unit).
    float Scale() const { return _scale; }
    void SetScale(float scale) { _scale = scale; }

    void Awake() override;
    void DrawGraphic(DrawContext& context) override;
    void HashState(StateHasher& h) const override;

protected:
    float UnitScale() const override { return UNITS_PER_SKELETON_UNIT * _scale; }

private:
    float _scale = 1;
};

}  // namespace qv
