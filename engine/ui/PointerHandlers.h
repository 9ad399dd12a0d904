#pragma once
// What the pointer tells UI components: implement one of these on a Behaviour (or any component) and the
// EventSystem calls it. A press goes to the front-most raycast target under the pointer and bubbles up to the
// first object with a component that handles it; every handling component on that object is called.
#include "engine/core/Math.h"

namespace qv {

class GameObject;

/// The pointer as one press sees it. Positions are screen pixels, origin lower-left.
struct PointerEventData {
    Vec2 position;
    Vec2 pressPosition;
    /// Movement since the previous event of this press.
    Vec2 delta;
    /// The object that took the press (down handler, else click handler), the one under the pointer now,
    /// and the one being dragged; each may be null.
    GameObject* pointerPress = nullptr;
    GameObject* pointerCurrent = nullptr;
    GameObject* pointerDrag = nullptr;
    bool dragging = false;
    /// Seconds (unscaled) since the press began.
    float pressDuration = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
/// Sent to the object that took the press when it ends (or when a drag elsewhere takes over).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
/// Press and release over the same object, with no drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
/// The held pointer comes onto / leaves an object (touch semantics: only while held).
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
/// At the press, to the object that would be dragged (a scroll view stops its inertia here).
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& data) = 0;
};
/// Once the pointer has moved past the drag threshold; the press then no longer counts as a click.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
/// Every frame the dragged pointer moves.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace qv
