#pragma once
// Pointer events as listener lists, for objects that only need to react (press feedback, a start prompt).
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UIEvent.h"

namespace qv {

enum class EventTriggerType {
    PointerDown,
    PointerUp,
    PointerClick,
    PointerEnter,
    PointerExit,
    BeginDrag,
    Drag,
    EndDrag
};

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    /// Adds a listener for one kind of event; the id removes it again.
    uint64_t AddListener(EventTriggerType type, UIEvent<const PointerEventData&>::Listener f) {
        return _events[static_cast<int>(type)].AddListener(std::move(f));
    }
    UIEvent<const PointerEventData&>& Event(EventTriggerType type) { return _events[static_cast<int>(type)]; }
    /// Whether any listener waits for this kind of event (a trigger without drag listeners lets drags go on
    /// to a scroll view above it).
    bool Wants(EventTriggerType type) const { return _events[static_cast<int>(type)].ListenerCount() > 0; }

    void OnPointerDown(const PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
    void OnPointerUp(const PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
    void OnPointerClick(const PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
    void OnPointerEnter(const PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(const PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }
    void OnBeginDrag(const PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
    void OnDrag(const PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
    void OnEndDrag(const PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }

private:
    void Fire(EventTriggerType t, const PointerEventData& d) { _events[static_cast<int>(t)].Invoke(d); }
    UIEvent<const PointerEventData&> _events[8];
};

}  // namespace qv
