/*
 * Turns the two points into one untextured quad, pushed out at each end by half that end's width
 * along the line's normal.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"

namespace qv {

void LineRenderer::Draw(DrawContext& context) {
    Vec2 a = _points[0], b = _points[1];
    if (!_worldSpace) {
        // Only the points are transformed; the widths stay as given.
        const Affine2& m = GetTransform()->LocalToWorld();
        a = m.Apply(a);
        b = m.Apply(b);
    }
    Vec2 d = b - a;
    float len = d.Length();
    // Coincident points have no direction, and the division below needs a non-zero length.
    if (len <= 1e-6f) return;
    Vec2 n{-d.y / len, d.x / len};
    Vec2 n0 = n * (_startWidth * 0.5f), n1 = n * (_endWidth * 0.5f);
    Color32 c0 = Color32::From(_startColor), c1 = Color32::From(_endColor);
    Vertex v[4] = {{a - n0, c0, {0, 0}}, {b - n1, c1, {0, 0}}, {b + n1, c1, {0, 0}}, {a + n0, c0, {0, 0}}};
    const int idx[6] = {0, 1, 2, 2, 3, 0};
    context.DrawTriangles(nullptr, v, 4, idx, 6);
}

}  // namespace qv
