/*
 * Supplies the box shape to the physics: world bounds straight from the transform, and a
 * body-frame geometry from which the physics sync builds the fixture. A new size only marks the
 * shape dirty, so the fixture follows at a later sync.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace qv {

void BoxCollider2D::SetSize(Vec2 size) {
    size = {std::max(size.x, 0.f), std::max(size.y, 0.f)};
    if (size == _size) return;
    _size = size;
    MarkShapeDirty();
}

Rect BoxCollider2D::Bounds() const {
    const Affine2& m = GetTransform()->LocalToWorld();
    Vec2 h = _size * 0.5f, o = Offset();
    // All four corners are needed because the box may be turned: a 2 by 2 box at 45 degrees spans
    // about 2.83.
    Vec2 corners[4] = {m.Apply({o.x - h.x, o.y - h.y}), m.Apply({o.x + h.x, o.y - h.y}),
                       m.Apply({o.x + h.x, o.y + h.y}), m.Apply({o.x - h.x, o.y + h.y})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Collider2D::Geometry BoxCollider2D::ComputeGeometry(const Affine2& toBody, float angleInBody,
                                                    Vec3 scale) const {
    Geometry g;
    g.circle = false;
    g.center = toBody.Apply(Offset());
    g.angle = angleInBody;
    // A mirrored scale must not give negative extents: width 2 at scale -3 gives half 3.
    g.half = {std::fabs(_size.x * scale.x) * 0.5f, std::fabs(_size.y * scale.y) * 0.5f};
    return g;
}

}  // namespace qv
