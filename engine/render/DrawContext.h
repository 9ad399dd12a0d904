#pragma once
// What components draw through: a current space (world under the camera, or the UI canvas), a colour
// multiplier, a clip stack and a batch that sends runs of same-texture triangles in one backend call.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace qv {

/// Valid only during a draw pass (RenderSystem hands one to every renderer and canvas).
/// Positions given to it are in the current space; View() maps them to target pixels.
class DrawContext {
public:
    explicit DrawContext(Renderer& renderer) : _renderer(&renderer) {}
    ~DrawContext() { Flush(); }
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    Renderer& Backend() const { return *_renderer; }

    /// Maps the current space (world units, or UI screen pixels with y up) to target pixels (y down).
    const Affine2& View() const { return _view; }
    void SetView(const Affine2& view) { _view = view; }

    /// Multiplies every colour drawn (group opacity); opaque white by default.
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }

    /// Draws indexed triangles whose positions are in the current space, uv 0..1 of the texture (v down),
    /// colours per vertex (multiplied by Tint). A null texture draws flat colour.
    void DrawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount);
    /// Draws a quad given its four corners in the current space (lower-left, lower-right, upper-right,
    /// upper-left) and the texture rectangle u0,v0 (top-left) .. u1,v1.
    void DrawQuad(const Texture* texture, const Vec2 corners[4], float u0, float v0, float u1, float v1,
                  Color color);
    /// Draws the part [local] of a sprite's area (in the model's space) placed by model; flips mirror the
    /// texture. rect is where the sprite's full rectangle goes.
    void DrawSprite(const Sprite* sprite, const Affine2& model, Rect rect, Color color, bool flipX = false,
                    bool flipY = false);
    /// Draws a 9-slice sprite stretched over rect (model space); borders are given in model units.
    void DrawSliced(const Sprite* sprite, const Affine2& model, Rect rect, float borderScale, Color color);

    /// Intersects the clip with an axis-aligned rectangle of the current space (its bounding box in pixels).
    void PushClip(Rect rect);
    void PopClip();
    /// The current clip in target pixels, or null when none.
    const PixelRect* Clip() const { return _clips.empty() ? nullptr : &_clips.back(); }
    /// True when the clip leaves nothing visible.
    bool ClippedAway() const { return !_clips.empty() && (_clips.back().w <= 0 || _clips.back().h <= 0); }

    /// Sends the pending batch to the backend.
    void Flush();
    /// Backend draw calls made through this context.
    int Batches() const { return _batches; }

private:
    void Begin(const Texture* texture, int vertices, int indices);
    void ApplyClip();
    Renderer* _renderer;
    Affine2 _view{};
    Color _tint{1, 1, 1, 1};
    std::vector<PixelRect> _clips;
    const Texture* _batchTexture = nullptr;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    int _batches = 0;
};

}  // namespace qv
