/*
 * Draws one sprite whole, sliced or as a grid of tiles. Size feeds LocalBounds, and LocalBounds
 * gives both the rectangle that Draw fills and the one that Bounds carries into world space, so
 * the drawn area and the reported area come from one place. The sprite is a plain pointer that is
 * not owned here; while it is null, nothing is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Corners.h"

#include <algorithm>
#include <cmath>

namespace qv {

Vec2 SpriteRenderer::Size() const {
    // A size that was set wins even over the sprite's own, but LocalBounds ignores it in Simple
    // mode.
    if (_sizeSet || !_sprite) return _size;
    return _sprite->Size();
}

Rect SpriteRenderer::LocalBounds() const {
    if (!_sprite) return {};
    if (_mode == SpriteDrawMode::Simple) return _sprite->LocalBounds();
    Vec2 s = Size();
    // The pivot is a fraction of the size: pivot 0.5 with width 4 starts the rectangle at x = -2.
    return {-_sprite->pivot.x * s.x, -_sprite->pivot.y * s.y, s.x, s.y};
}

Rect SpriteRenderer::Bounds() const {
    Vec2 p[4];
    PlacedCorners(GetTransform()->LocalToWorld(), LocalBounds(), p);
    return BoundingRect(p, 4);
}

void SpriteRenderer::Draw(DrawContext& context) {
    if (!_sprite || _color.a <= 0) return;
    const Affine2& model = GetTransform()->LocalToWorld();
    Rect r = LocalBounds();
    switch (_mode) {
        case SpriteDrawMode::Simple:
            context.DrawSprite(_sprite, model, r, _color, _flipX, _flipY);
            break;
        case SpriteDrawMode::Sliced:
            context.DrawSliced(_sprite, model, r, 1.f / _sprite->pixelsPerUnit, _color);
            break;
        case SpriteDrawMode::Tiled: {
            // Whole tiles from the lower-left corner; the last row and column are cut (texture cut to match).
            Vec2 tile = _sprite->Size();
            if (tile.x <= 0 || tile.y <= 0 || r.width <= 0 || r.height <= 0) break;
            // Rounded up so that a partial tile still gets drawn: width 2.5 with tiles 1 wide
            // gives 3 columns, the last one 0.5 wide.
            int nx = static_cast<int>(std::ceil(r.width / tile.x)),
                ny = static_cast<int>(std::ceil(r.height / tile.y));
            if (static_cast<long>(nx) * ny > 4096) {  // a runaway size must not flood the frame
                context.DrawSprite(_sprite, model, r, _color, _flipX, _flipY);
                break;
            }
            float u0 = _sprite->U0(), u1 = _sprite->U1(), v0 = _sprite->V0(), v1 = _sprite->V1();
            for (int iy = 0; iy < ny; ++iy)
                for (int ix = 0; ix < nx; ++ix) {
                    float x = r.x + ix * tile.x, y = r.y + iy * tile.y;
                    float w = std::min(tile.x, r.xMax() - x), h = std::min(tile.y, r.yMax() - y);
                    // Share of the tile that is left after the cut; the texture range shrinks by
                    // the same share, so a cut tile is cropped and not squeezed.
                    float fu = w / tile.x, fv = h / tile.y;
                    Vec2 c[4];
                    PlacedCorners(model, {x, y, w, h}, c);
                    // The tile's bottom is the sprite's bottom (v1); a cut tile keeps its lower part.
                    context.DrawQuad(_sprite->texture, c, u0, v1 - (v1 - v0) * fv, u0 + (u1 - u0) * fu, v1,
                                     _color);
                }
            break;
        }
    }
}

}  // namespace qv
