/*
 * Keeps a value within a range and mirrors it in the anchors of a fill and a handle. Value and
 * range changes go through Set, which limits the value, redraws and then notifies. Presses and
 * drags take the same path: FollowPointer turns the pointer position into a fraction of the range.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace qv {

void Slider::Awake() { UpdateVisuals(); }

void Slider::SetMinValue(float v) {
    _min = v;
    // Fits the old value to the new range: with value 0.2, a minimum of 0.5 moves it to 0.5 and
    // listeners hear of it.
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _max = v;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _whole = on;
    Set(_value, true);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: min 10, max 0 and value 2.5 give
    // -7.5 / -10 = 0.75.
    if (_max == _min) return 0;
    return Clamp01((_value - _min) / (_max - _min));
}

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(_min, _max, Clamp01(t))); }

void Slider::SetDirection(SliderDirection d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    _fill = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    _handle = r;
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(_min, _max), hi = std::max(_min, _max);
    // NaN differs from itself, so if stored it would count as a change on every call.
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (_whole) v = std::nearbyint(v);
    bool changed = v != _value;
    _value = v;
    UpdateVisuals();
    // Comes last, so a listener that reads Value() or the rectangles sees the new state.
    if (changed && notify) _onValueChanged.Invoke(_value);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool vertical = _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    bool reverse = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = _fill.Get()) {
        Vec2 mn = fill->AnchorMin(), mx = fill->AnchorMax();
        float* lo = axis ? &mn.y : &mn.x;
        float* hi = axis ? &mx.y : &mx.x;
        // At t = 0.25 the fill spans anchors 0.75 to 1 when reversed, otherwise 0 to 0.25.
        if (reverse) {
            *lo = 1 - t;
            *hi = 1;
        } else {
            *lo = 0;
            *hi = t;
        }
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = _handle.Get()) {
        Vec2 mn = handle->AnchorMin(), mx = handle->AnchorMax();
        float p = reverse ? 1 - t : t;
        (axis ? mn.y : mn.x) = p;
        (axis ? mx.y : mx.x) = p;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::FollowPointer(const PointerEventData& data) {
    if (!IsInteractable()) return;
    // The value follows the pointer along the area the fill (or the handle) moves in.
    RectTransform* area = nullptr;
    // Measures against the parent, because the fill's own rectangle changes with the value.
    if (RectTransform* f = _fill.Get()) area = f->ParentRect();
    if (!area)
        if (RectTransform* h = _handle.Get()) area = h->ParentRect();
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local = area->GetTransform()->InverseTransformPoint(data.position);
    Rect r = area->GetRect();
    bool vertical = _direction == SliderDirection::BottomToTop || _direction == SliderDirection::TopToBottom;
    bool reverse = _direction == SliderDirection::RightToLeft || _direction == SliderDirection::TopToBottom;
    float size = vertical ? r.height : r.width;
    if (size <= 0) return;
    // Subtracting the rectangle's origin makes its start 0: x = -50, width 200 and a local x of 0
    // give 0.25. Positions beyond the ends are clamped in SetNormalizedValue.
    float t = vertical ? (local.y - r.y) / size : (local.x - r.x) / size;
    SetNormalizedValue(reverse ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
    Selectable::OnPointerDown(data);
    FollowPointer(data);
}

void Slider::OnInitializePotentialDrag(const PointerEventData&) {}

void Slider::OnDrag(const PointerEventData& data) { FollowPointer(data); }

}  // namespace qv
