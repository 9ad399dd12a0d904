/*
 * Gathers triangles in one vertex and one index buffer and passes them to the renderer in batches
 * that share a texture and a clip. Sprites and sliced sprites come down to DrawQuad, which, like
 * DrawTriangles, applies view and tint on the CPU before appending. A change of texture, a long
 * run or a change of clip sends the batch. Whatever is buffered after the last draw waits for
 * another Flush.
 */
#include "engine/render/DrawContext.h"

#include "engine/render/Corners.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Call this before appending and before taking the base index. The vertex limit falls between
// meshes: 59,998 buffered vertices plus a quad make 60,002 and flush first, while one mesh above
// 60,000 still goes out whole.
void DrawContext::Begin(const Texture* texture, int vertices, int indices) {
    // A run ends when the texture changes; very long runs are cut so index values stay small.
    if (texture != _batchTexture || _vertices.size() + static_cast<size_t>(vertices) > 60000) Flush();
    _batchTexture = texture;
    // Done once, because clear() in Flush keeps the capacity. The sizes follow a quad's 4 vertices
    // to 6 indices.
    if (_vertices.capacity() == 0) {
        _vertices.reserve(4096);
        _indices.reserve(6144);
    }
    (void)indices;
}

void DrawContext::Flush() {
    if (_vertices.empty()) return;
    // The buffers are cleared and refilled after this call, so the renderer must be finished with
    // the pointers when it returns.
    _renderer->DrawGeometry(_batchTexture, _vertices.data(), static_cast<int>(_vertices.size()),
                            _indices.data(), static_cast<int>(_indices.size()));
    ++_batches;
    _vertices.clear();
    _indices.clear();
}

void DrawContext::DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0 || ClippedAway()) return;
    Begin(texture, vertexCount, indexCount);
    // Read after Begin, which may have flushed and so restarted the numbering at 0.
    int base = static_cast<int>(_vertices.size());
    // A white tint leaves the colours as they are and skips the trip through floats.
    bool tinted = !(_tint == Color{1, 1, 1, 1});
    for (int i = 0; i < vertexCount; ++i) {
        Vertex v = vertices[i];
        v.position = _view.Apply(v.position);
        if (tinted) {
            Color c{v.color.r / 255.f * _tint.r, v.color.g / 255.f * _tint.g, v.color.b / 255.f * _tint.b,
                    v.color.a / 255.f * _tint.a};
            v.color = Color32::From(c);
        }
        _vertices.push_back(v);
    }
    for (int i = 0; i < indexCount; ++i) {
        int idx = indices[i];
        if (idx < 0 || idx >= vertexCount) continue;  // a bad index must not reach another mesh's vertices
        _indices.push_back(base + idx);
    }
}

void DrawContext::DrawQuad(const Texture* texture, const Vec2 corners[4], float u0, float v0, float u1,
                           float v1, Color color) {
    if (ClippedAway()) return;
    Color c = color * _tint;
    // Leaving before Begin keeps an invisible quad from ending the current batch.
    if (c.a <= 0) return;
    Begin(texture, 4, 6);
    Color32 c32 = Color32::From(c);
    int base = static_cast<int>(_vertices.size());
    // v grows downwards in the texture, so the lower corners take v1 and the upper ones v0.
    _vertices.push_back({_view.Apply(corners[0]), c32, {u0, v1}});
    _vertices.push_back({_view.Apply(corners[1]), c32, {u1, v1}});
    _vertices.push_back({_view.Apply(corners[2]), c32, {u1, v0}});
    _vertices.push_back({_view.Apply(corners[3]), c32, {u0, v0}});
    // Two triangles sharing the diagonal from lower-right to upper-left.
    const int quad[6] = {1, 2, 3, 3, 0, 1};
    for (int q : quad) _indices.push_back(base + q);
}

void DrawContext::DrawSprite(const Sprite* sprite, const Affine2& model, Rect rect, Color color, bool flipX,
                             bool flipY) {
    if (!sprite) return;
    Vec2 corners[4];
    PlacedCorners(model, rect, corners);
    float u0 = sprite->U0(), u1 = sprite->U1(), v0 = sprite->V0(), v1 = sprite->V1();
    // Only the texture coordinates are swapped, so the sprite mirrors within its rectangle and the
    // corners stay put.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    DrawQuad(sprite->texture, corners, u0, v0, u1, v1, color);
}

void DrawContext::DrawSliced(const Sprite* sprite, const Affine2& model, Rect rect, float borderScale,
                             Color color) {
    if (!sprite) return;
    if (!sprite->HasBorder()) {
        DrawSprite(sprite, model, rect, color);
        return;
    }
    // Borders in model units; shrunk together when the rectangle is smaller than both borders.
    float l = sprite->border[0] * borderScale, b = sprite->border[1] * borderScale;
    float r = sprite->border[2] * borderScale, t = sprite->border[3] * borderScale;
    // Borders of 30 and 10 in a width of 20 give k = 0.5 and become 15 and 5. The texture
    // coordinates below keep the full borders, so their art is squeezed, not cropped.
    if (l + r > std::fabs(rect.width) && l + r > 0) {
        float k = std::fabs(rect.width) / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > std::fabs(rect.height) && b + t > 0) {
        float k = std::fabs(rect.height) / (b + t);
        b *= k;
        t *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + b, rect.yMax() - t, rect.yMax()};
    float tw = sprite->texture ? static_cast<float>(sprite->texture->Width()) : 1.f;
    float th = sprite->texture ? static_cast<float>(sprite->texture->Height()) : 1.f;
    // Texture coordinates: u left to right, v top to bottom (so row 0 of ys maps to the bottom edge, v1).
    const float us[4] = {sprite->x / tw, (sprite->x + sprite->border[0]) / tw,
                         (sprite->x + sprite->w - sprite->border[2]) / tw, (sprite->x + sprite->w) / tw};
    const float vs[4] = {(sprite->y + sprite->h) / th, (sprite->y + sprite->h - sprite->border[1]) / th,
                         (sprite->y + sprite->border[3]) / th, sprite->y / th};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Drops empty pieces, such as the column of a border that is 0 or a centre used up by
            // shrunken borders.
            if (xs[ix + 1] - xs[ix] == 0 || ys[iy + 1] - ys[iy] == 0) continue;
            Vec2 corners[4];
            PlacedCorners(model, {xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]}, corners);
            // Row iy runs from vs[iy] at its bottom to vs[iy + 1] at its top, hence the later
            // entry is passed as v0.
            DrawQuad(sprite->texture, corners, us[ix], vs[iy + 1], us[ix + 1], vs[iy], color);
        }
}

void DrawContext::PushClip(Rect rect) {
    // Buffered geometry belongs to the old clip and must be drawn before that changes.
    Flush();
    Vec2 p[4];
    PlacedCorners(_view, rect, p);
    // Under a rotating view the clip is the box around the turned rectangle, so it can show more
    // than the rectangle itself.
    Rect b = BoundingRect(p, 4);
    int ix0 = static_cast<int>(std::nearbyint(b.x)), iy0 = static_cast<int>(std::nearbyint(b.y));
    int ix1 = static_cast<int>(std::nearbyint(b.xMax())), iy1 = static_cast<int>(std::nearbyint(b.yMax()));
    if (!_clips.empty()) {
        const PixelRect& c = _clips.back();
        ix0 = std::max(ix0, c.x);
        iy0 = std::max(iy0, c.y);
        ix1 = std::min(ix1, c.x + c.w);
        iy1 = std::min(iy1, c.y + c.h);
    }
    // A clip outside its parent gets size 0, not a negative one: 120 to 150 within 0 to 100 gives
    // ix0 = 120, ix1 = 100 and width 0. It is pushed all the same, so each PopClip still matches
    // its PushClip.
    _clips.push_back({ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
    ApplyClip();
}

void DrawContext::PopClip() {
    if (_clips.empty()) return;
    Flush();
    _clips.pop_back();
    ApplyClip();
}

// Null stands for no clip. The pointer leads into the vector, whose storage a later push may move.
void DrawContext::ApplyClip() { _renderer->SetClip(_clips.empty() ? nullptr : &_clips.back()); }

}  // namespace qv
