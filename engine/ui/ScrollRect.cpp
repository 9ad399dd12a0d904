/*
 * Moves a content rectangle behind a viewport, by the pointer during a drag and by spring or
 * inertia afterwards. OnBeginDrag stores where pointer and content started, OnDrag places the
 * content from those two values, and LateUpdate measures the speed that carries it on after the
 * release. CalculateOffset gives both of them the shift that closes a gap at the view's edge.
 * Positions are written through SetContentPosition, which ignores an axis that is switched off.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Drag past the edge: the further out, the less the content follows.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result stays below viewSize however large over gets: 100 past the edge of a 200 view
    // gives (1 − 1 / 1.275) × 200, about 43.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// Critically damped spring towards target (the usual smooth-damp), changing velocity in place.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when out has passed the target from either side. Landing on it leaves a velocity of
    // zero; dt must not be zero here, which LateUpdate ensures.
    if ((target - current > 0) == (out > target)) {  // overshot
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::ContentPosition() const {
    RectTransform* c = _content.Get();
    return c ? c->AnchoredPosition() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = _content.Get();
    if (!c) return;
    Vec2 cur = c->AnchoredPosition();
    if (!_horizontal) p.x = cur.x;
    if (!_vertical) p.y = cur.y;
    // An unchanged position is not written, since the setter would run the content's layout again.
    if (!(p == cur)) c->SetAnchoredPosition(p);
}

Vec2 ScrollRect::ViewportCursor(Vec2 screen) const {
    RectTransform* v = Viewport();
    return v ? v->GetTransform()->InverseTransformPoint(screen) : screen;
}

// Returns the shift that brings the content back to the view's edges once delta, a move not yet
// made, is added. It is zero when there is no gap or the movement is unrestricted.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    RectTransform* content = _content.Get();
    RectTransform* view = Viewport();
    if (!content || !view || _movement == MovementType::Unrestricted) return {};
    Rect vr = view->GetRect();
    // Content bounds in the viewport's space, at least as large as the view (grown about the pivot).
    Vec2 corners[4];
    content->GetWorldCorners(corners);
    Vec2 lo = view->GetTransform()->InverseTransformPoint(corners[0]), hi = lo;
    for (int i = 1; i < 4; ++i) {
        Vec2 p = view->GetTransform()->InverseTransformPoint(corners[i]);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vec2 pivot = content->Pivot();
    // Content narrower than the view is held in place by its pivot: 100 wide in a 300 view with
    // pivot 0, all 200 are added on the right, so it sticks to the left edge.
    if (hi.x - lo.x < vr.width) {
        float grow = vr.width - (hi.x - lo.x);
        lo.x -= grow * pivot.x;
        hi.x += grow * (1 - pivot.x);
    }
    if (hi.y - lo.y < vr.height) {
        float grow = vr.height - (hi.y - lo.y);
        lo.y -= grow * pivot.y;
        hi.y += grow * (1 - pivot.y);
    }
    Vec2 offset{};
    if (_horizontal) {
        float mn = lo.x + delta.x, mx = hi.x + delta.x;
        // The bounds are now at least as wide as the view, so at most one side can have a gap.
        // With the view starting at 0, lo.x = −20 and delta.x = 50 give mn = 30 and an offset of
        // −30.
        if (mn > vr.x)
            offset.x = vr.x - mn;
        else if (mx < vr.xMax())
            offset.x = vr.xMax() - mx;
    }
    if (_vertical) {
        float mn = lo.y + delta.y, mx = hi.y + delta.y;
        if (mx < vr.yMax())
            offset.y = vr.yMax() - mx;
        else if (mn > vr.y)
            offset.y = vr.y - mn;
    }
    return offset;
}

void ScrollRect::OnInitializePotentialDrag(const PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
    if (!IsActiveAndEnabled() || !_content) return;
    _dragging = true;
    _pointerStart = ViewportCursor(data.pressPosition);  // the content follows the finger from the press on
    _contentStart = ContentPosition();
    _prevPosition = _contentStart;
    _havePrev = true;
    _onBeginDrag.Invoke(data);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    if (!_dragging || !IsActiveAndEnabled()) return;
    // Worked out from the start of the drag, not step by step, so the rubber effect does not build
    // up from one event to the next.
    Vec2 position = _contentStart + (ViewportCursor(data.position) - _pointerStart);
    Vec2 offset = CalculateOffset(position - ContentPosition());
    position += offset;
    if (_movement == MovementType::Elastic) {
        RectTransform* view = Viewport();
        Rect vr = view ? view->GetRect() : Rect{};
        // The offset has just put the content on the edge; this lets it out again by the damped
        // amount. Being 100 too far right in a 200 view ends up as about 43.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, vr.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, vr.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData& data) {
    if (!_dragging) return;
    // _velocity is kept, as LateUpdate goes on from it.
    _dragging = false;
    _onEndDrag.Invoke(data);
}

void ScrollRect::OnDisable() {
    // A drag cut short here gets no end event, because OnEndDrag then returns at once.
    _dragging = false;
    _velocity = {};
}

void ScrollRect::NotifyIfMoved() {
    Vec2 p = ContentPosition();
    if (_haveReported && p == _reported) return;
    // The first position seen is only a baseline and raises no moved event.
    bool first = !_haveReported;
    _reported = p;
    _haveReported = true;
    if (!first) _onMoved.Invoke(p);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    Engine* e = Engine::CurrentOrNull();
    float dt = e ? e->UnscaledDeltaTime() : 0;
    if (dt > 0) {
        Vec2 offset = CalculateOffset({});
        if (!_dragging && (offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0)) {
            Vec2 position = ContentPosition();
            float* pos[2] = {&position.x, &position.y};
            float* vel[2] = {&_velocity.x, &_velocity.y};
            float off[2] = {offset.x, offset.y};
            for (int axis = 0; axis < 2; ++axis) {
                // Each axis is handled alone, and outside the edges the spring takes the place of
                // inertia.
                if (_movement == MovementType::Elastic && off[axis] != 0) {
                    float speed = *vel[axis];
                    *pos[axis] = SmoothDamp(*pos[axis], *pos[axis] + off[axis], speed, _elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    *vel[axis] = speed;
                } else if (_inertia) {
                    *vel[axis] *= std::pow(_deceleration, dt);
                    // The power of dt makes the slowdown independent of the frame rate: a rate of
                    // 0.25 halves the speed in half a second. The cut-off ends a decay that would
                    // otherwise trail on.
                    if (std::fabs(*vel[axis]) < 1) *vel[axis] = 0;
                    *pos[axis] += *vel[axis] * dt;
                } else {
                    *vel[axis] = 0;
                }
            }
            // Tests the new position before it is written, so the content does not show past the
            // edge.
            if (_movement == MovementType::Clamped) position += CalculateOffset(position - ContentPosition());
            SetContentPosition(position);
        }
        if (_dragging && _havePrev) {
            // Speed of the drag, smoothed, so a fling carries on at the speed of its last frames.
            Vec2 now = ContentPosition();
            Vec2 v = (now - _prevPosition) / dt;
            // A frame of 0.02 s takes a fifth of the new speed, and one of 0.1 s or more takes all
            // of it. A pointer held still before release brings the speed down, so no fling
            // follows.
            _velocity = Lerp(_velocity, v, std::min(1.f, dt * 10));
        }
    }
    // Done even when dt is zero, so the next speed sample starts from the present position.
    _prevPosition = ContentPosition();
    _havePrev = true;
    NotifyIfMoved();
}

}  // namespace qv
