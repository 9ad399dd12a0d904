#pragma once
// A value between min and max shown by a fill rectangle (and an optional handle); draggable when
// interactable.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace qv {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    /// Rounds values to whole numbers.
    bool WholeNumbers() const { return _whole; }
    void SetWholeNumbers(bool on);
    float Value() const { return _value; }
    /// Clamped to min..max (rounded with whole numbers); listeners hear of a change.
    void SetValue(float v);
    /// Like SetValue, without telling the listeners.
    void SetValueWithoutNotify(float v);
    /// Value as 0..1 of the range.
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    SliderDirection Direction() const { return _direction; }
    void SetDirection(SliderDirection d);
    /// Stretched from the start of its parent's rectangle to the value.
    RectTransform* FillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* r);
    /// Anchored at the value along its parent's rectangle.
    RectTransform* HandleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* r);
    UIEvent<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnInitializePotentialDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void Awake() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& data);
    float _min = 0, _max = 1, _value = 0;
    bool _whole = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    Ref<RectTransform> _fill, _handle;
    UIEvent<float> _onValueChanged;
};

}  // namespace qv
