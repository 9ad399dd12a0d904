#pragma once
// The orthographic camera: what part of the world the screen shows, and screen/world conversion.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

/// Looks along -z at its Transform's position; shows 2 × OrthographicSize units vertically and as much
/// horizontally as the screen's aspect gives. Screen points are pixels, origin lower-left, y up.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;
    /// The main camera: the first active, enabled camera in creation order, or null.
    static Camera* Main();

    /// Half the visible height in world units.
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float halfHeight) {
        _orthographicSize = halfHeight > 1e-6f ? halfHeight : 1e-6f;
    }
    /// Colour the world is cleared to before drawing.
    Color BackgroundColor() const { return _background; }
    void SetBackgroundColor(Color c) { _background = c; }

    /// Half the visible width in world units for the current screen.
    float HorizontalExtent() const;
    /// World point under a screen point (pixels of the current screen).
    Vec2 ScreenToWorldPoint(Vec2 screen) const;
    /// Screen point (pixels, origin lower-left) of a world point.
    Vec2 WorldToScreenPoint(Vec2 world) const;
    /// World to screen pixels for a screen of w × h (origin lower-left, y up).
    Affine2 WorldToScreen(int w, int h) const;

private:
    float _orthographicSize = 6.4f;
    Color _background{0, 0, 0, 1};
};

}  // namespace qv
