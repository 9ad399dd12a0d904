#pragma once
// A straight line between two points, as a flat-coloured quad of a given width.
#include "engine/render/WorldRenderer.h"

namespace qv {

class LineRenderer : public WorldRenderer {
public:
    /// Point 0 or 1 (world units, or local to the transform when not in world space).
    Vec2 GetPosition(int index) const { return _points[index & 1]; }
    void SetPosition(int index, Vec2 p) { _points[index & 1] = p; }
    void SetPositions(Vec2 a, Vec2 b) {
        _points[0] = a;
        _points[1] = b;
    }
    /// True: points are world positions; false: local to this object's transform.
    bool UseWorldSpace() const { return _worldSpace; }
    void SetUseWorldSpace(bool w) { _worldSpace = w; }
    /// Width in world units at each end.
    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float w) { _startWidth = _endWidth = w; }
    void SetWidths(float start, float end) {
        _startWidth = start;
        _endWidth = end;
    }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColor(Color c) { _startColor = _endColor = c; }
    void SetColors(Color start, Color end) {
        _startColor = start;
        _endColor = end;
    }

    void Draw(DrawContext& context) override;

private:
    Vec2 _points[2]{};
    bool _worldSpace = true;
    float _startWidth = 0.1f, _endWidth = 0.1f;
    Color _startColor{1, 1, 1, 1}, _endColor{1, 1, 1, 1};
};

}  // namespace qv
