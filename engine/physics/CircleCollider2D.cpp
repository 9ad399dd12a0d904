/*
 * Supplies the circle shape to the physics, with bounds from the current transform and a
 * body-frame geometry for the sync; a changed radius only marks the shape dirty.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace qv {

void CircleCollider2D::SetRadius(float radius) {
    radius = std::max(radius, 0.f);
    if (radius == _radius) return;
    _radius = radius;
    MarkShapeDirty();
}

float CircleCollider2D::WorldRadius() const {
    Vec3 s = GetTransform()->LossyScale();
    // A circle cannot become an ellipse, so the larger axis wins: radius 0.5 at scale (2, -3)
    // gives 1.5.
    return _radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

Rect CircleCollider2D::Bounds() const {
    Vec2 c = GetTransform()->TransformPoint(Offset());
    float r = WorldRadius();
    return {c.x - r, c.y - r, 2 * r, 2 * r};
}

Collider2D::Geometry CircleCollider2D::ComputeGeometry(const Affine2& toBody, float, Vec3 scale) const {
    Geometry g;
    g.circle = true;
    g.center = toBody.Apply(Offset());
    float r = _radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    g.half = {r, r};
    return g;
}

}  // namespace qv
