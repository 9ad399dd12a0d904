#pragma once
// The UI root: a 720 × 1280 design-unit rectangle scaled over the screen, drawn over the world.
#include "engine/core/Math.h"
#include "engine/render/WorldRenderer.h"

namespace qv {

class Graphic;
class RectTransform;

/// A root canvas (one with no canvas above it) covers the screen: its space is screen pixels (origin
/// lower-left), its Transform is scaled by ScaleFactor and its RectTransform is the screen in design units,
/// so the design height is always 1280 and the width follows the aspect (with the default match = height).
/// Everything below is drawn in hierarchy order: a later sibling on top. A canvas below another canvas is
/// drawn as part of it. Canvases with a higher SortingOrder are drawn (and hit) above the others.
class Canvas : public OverlayRenderer {
public:
    Canvas();
    ~Canvas() override;

    /// Design size the layout is made for (720 × 1280).
    Vec2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vec2 r) { _reference = r; }
    /// 0 matches the width, 1 the height (default), between blends the two logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m) { _match = Clamp01(m); }
    /// Screen pixels per design unit for the current screen.
    float ScaleFactor() const;
    /// True when no canvas is above this one.
    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;

    /// Places a root canvas over the current screen and lays out every rectangle below it.
    void UpdateLayout();
    /// UpdateLayout, unless no transform anywhere, no component and neither screen nor scale has changed
    /// since this canvas was last laid out (then a layout would change nothing).
    void UpdateLayoutIfChanged();
    /// Front-most enabled raycast target under a screen point (masks, groups and inactive objects
    /// respected), or null.
    Graphic* Raycast(Vec2 screen) const;
    /// A canvas that holds nothing to touch (a backdrop's snowfall) can leave the pointer alone: it is then
    /// not walked for hits at all, which matters when it holds many moving pictures. On by default.
    bool TakesPointer() const { return _takesPointer; }
    void SetTakesPointer(bool takes) { _takesPointer = takes; }
    /// Screen pixels to this canvas's local design units (origin at the centre of the screen).
    Vec2 ScreenToCanvas(Vec2 screen) const;

    void Awake() override;
    void DrawOverlay(DrawContext& context) override;

private:
    Vec2 _reference{720, 1280};
    float _match = 1;
    bool _takesPointer = true;
    struct LaidOut {
        uint64_t changes = ~uint64_t{0};
        int width = 0, height = 0;
        float scale = 0;
        bool operator==(const LaidOut&) const = default;
    } _laidOut;
    LaidOut Now() const;
};

}  // namespace qv
