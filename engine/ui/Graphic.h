#pragma once
// Base of everything a canvas draws (images, texts, skeleton views): colour, a tint for transitions,
// and whether it catches the pointer.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"

namespace qv {

class RectTransform;

/// Drawn by its canvas in hierarchy order (a later sibling on top). Needs a RectTransform on its object.
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    /// Extra multiplier set by button transitions, kept apart from the colour so both can change freely.
    Color Tint() const { return _tint; }
    void SetTint(Color t) { _tint = t; }
    /// Colour actually drawn: colour × tint.
    Color DrawColor() const { return _color * _tint; }
    /// Whether the pointer can hit this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    RectTransform* GetRectTransform() const;
    /// Draws in canvas space (the context's view maps it to the target; its tint carries group opacity).
    virtual void DrawGraphic(DrawContext& context) = 0;
    /// Whether a point in this object's local space hits the graphic (default: inside its rectangle).
    virtual bool HitTest(Vec2 localPoint) const;
    uint8_t Roles() const override { return ROLE_GRAPHIC; }

private:
    Color _color{1, 1, 1, 1};
    Color _tint{1, 1, 1, 1};
    bool _raycastTarget = true;
};

}  // namespace qv
