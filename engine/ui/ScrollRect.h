#pragma once
// A scroll view: dragging moves a content rectangle inside a viewport, with inertia, deceleration and an
// elastic (or clamped) edge. Times are unscaled, so it scrolls while the game is paused.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

namespace qv {

enum class MovementType { Unrestricted, Elastic, Clamped };

/// The content should be a child of the viewport (default: this object's rectangle), unscaled.
/// Subclasses extend the drag handlers by overriding them and calling the ScrollRect versions.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* c) { _content = c; }
    /// The visible area; null uses this object's rectangle.
    RectTransform* Viewport() const;
    void SetViewport(RectTransform* v) { _viewport = v; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType Movement() const { return _movement; }
    void SetMovement(MovementType m) { _movement = m; }
    /// Seconds the elastic edge takes to spring back (about).
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float s) { _elasticity = s; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// Fraction of the speed kept after one second of coasting.
    float DecelerationRate() const { return _deceleration; }
    void SetDecelerationRate(float r) { _deceleration = Clamp01(r); }
    /// Content speed in design units per second.
    Vec2 Velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    bool Dragging() const { return _dragging; }
    void StopMovement() { _velocity = {}; }

    /// The content's anchored position (what scrolling changes).
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 p);

    /// Heard after the drag handling: the drag begins / ends.
    UIEvent<const PointerEventData&>& OnBeginDragEvent() { return _onBeginDrag; }
    UIEvent<const PointerEventData&>& OnEndDragEvent() { return _onEndDrag; }
    /// The content moved (drag, inertia, spring or code), with its new anchored position; once a frame at
    /// most.
    UIEvent<Vec2>& OnContentMoved() { return _onMoved; }

    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    /// How far the content must move (viewport units) to bring its edges back inside, after moving by delta.
    Vec2 CalculateOffset(Vec2 delta) const;
    /// Reports a content move to the listeners when the position changed since the last report.
    void NotifyIfMoved();

private:
    Vec2 ViewportCursor(Vec2 screen) const;
    Ref<RectTransform> _content, _viewport;
    bool _horizontal = true, _vertical = true;
    MovementType _movement = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _deceleration = 0.135f;
    Vec2 _velocity{};
    bool _dragging = false;
    Vec2 _pointerStart{}, _contentStart{}, _prevPosition{};
    bool _havePrev = false;
    Vec2 _reported{};
    bool _haveReported = false;
    UIEvent<const PointerEventData&> _onBeginDrag, _onEndDrag;
    UIEvent<Vec2> _onMoved;
};

}  // namespace qv
