#pragma once
// The four corners of a placed rectangle and the axis-aligned box around placed points.
#include "engine/core/Math.h"

#include <algorithm>

namespace qv {

/// Corners of r mapped by m: lower-left, lower-right, upper-right, upper-left (as DrawContext::DrawQuad
/// takes).
inline void PlacedCorners(const Affine2& m, Rect r, Vec2 out[4]) {
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.xMax(), r.y});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.x, r.yMax()});
}

/// Smallest axis-aligned rectangle holding the points.
inline Rect BoundingRect(const Vec2* points, int count) {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (int i = 1; i < count; ++i) {
        x0 = std::min(x0, points[i].x);
        x1 = std::max(x1, points[i].x);
        y0 = std::min(y0, points[i].y);
        y1 = std::max(y1, points[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace qv
