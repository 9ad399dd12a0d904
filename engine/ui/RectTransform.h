#pragma once
// UI layout: a rectangle placed against its parent's rectangle by anchors, pivot, position and size.
// It drives its object's Transform local position, so UI objects live in the canvas's space like any other.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace qv {

/// Sits next to the object's Transform (which keeps rotation and scale). The anchors are fractions of the
/// parent's rectangle (equal anchors: a point; different ones: a stretched area); sizeDelta is the size
/// beyond the anchored area; anchoredPosition moves the pivot from its anchor reference point.
/// Setting any value re-places this object and every RectTransform below it at once.
class RectTransform : public Component {
public:
    /// The object's RectTransform, added if missing.
    static RectTransform* Of(GameObject* go);
    /// The RectTransform on a transform's object, or null; no search (the object keeps it at hand).
    static RectTransform* On(const Transform* t) {
        Component* c = t ? t->RectComponent() : nullptr;
        return c && !c->IsDestroying() ? static_cast<RectTransform*>(c) : nullptr;
    }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMin(Vec2 a);
    void SetAnchorMax(Vec2 a);
    void SetAnchors(Vec2 min, Vec2 max);
    /// Normalised point of the rectangle that the position refers to and scale/rotation turn about.
    Vec2 Pivot() const { return _pivot; }
    void SetPivot(Vec2 p);
    /// Pivot position relative to the anchor reference point, in the parent's units.
    Vec2 AnchoredPosition() const { return _placement.anchoredPosition; }
    void SetAnchoredPosition(Vec2 p);
    /// Size beyond the area between the anchors (the size itself when both anchors are equal).
    Vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vec2 s);
    /// Lower-left and upper-right corners relative to the anchors (the "offsets").
    Vec2 OffsetMin() const {
        return _placement.anchoredPosition - Vec2{_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y};
    }
    Vec2 OffsetMax() const {
        return _placement.anchoredPosition +
               Vec2{_sizeDelta.x * (1 - _pivot.x), _sizeDelta.y * (1 - _pivot.y)};
    }
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    /// Anchors (0,0)–(1,1) with no offsets: the rectangle is the parent's.
    void Stretch();

    /// The rectangle in this object's local space (origin at the pivot).
    Rect GetRect() const;
    /// Width and height of the rectangle.
    Vec2 Size() const;
    /// Sets the width (axis 0) or height (axis 1) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Sets both width and height keeping the anchors.
    void SetSize(Vec2 size);
    /// Corners in world (canvas) space: lower-left, lower-right, upper-right, upper-left.
    void GetWorldCorners(Vec2 out[4]) const;
    /// Axis-aligned world (canvas) rectangle around the corners.
    Rect WorldRect() const;
    /// True when a world (canvas) point lies inside the rectangle.
    bool ContainsWorldPoint(Vec2 world) const;

    /// The parent's RectTransform, or null (a canvas root, or a child of a plain object).
    RectTransform* ParentRect() const;

    /// Re-places this object from its parent's rectangle, then every RectTransform below it. A Transform
    /// moved by code since the last placement keeps its move (it is added to anchoredPosition).
    void Apply();

    void Awake() override;
    void HashState(StateHasher& h) const override;
    uint8_t Roles() const override { return ROLE_RECT; }

private:
    void ApplyFrom(Transform* t, Rect parentRect);
    static void ApplyBelow(Transform* t, Rect rect);
    void FoldOutsideMove() { FoldOutsideMove(GetTransform()); }
    void FoldOutsideMove(Transform* t);
    // This rectangle in a parent rectangle, in its own local space (what its children are placed in).
    Rect RectIn(Rect parentRect) const;

    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100, 100};
    // What a layout pass reads and writes when the parent rectangle and the fields above stayed and only
    // something at or below this transform changed (a flake its tween moved, every frame): one cache line,
    // so such a pass touches nothing else of this component.
    struct alignas(64) Placement {
        Vec2 anchoredPosition{};
        Vec2 written{};  // the local position the last placement wrote
        Vec2 ref{};      // the anchor reference point in the parent rectangle below
        // What the last placement was made from: the same transform, unchanged below, in the same parent
        // rectangle would be placed the same again.
        const Transform* to = nullptr;
        uint64_t at = 0;
        Rect in{};
        bool placed = false;
    } _placement;
};

}  // namespace qv
