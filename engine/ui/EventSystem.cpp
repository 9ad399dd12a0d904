/*
 * Turns a held flag and a position into pointer events for UI objects. Each frame starts by laying
 * out the canvases, then Process finds the graphic under the pointer and compares the new held
 * state with the stored one to choose between press, hold and release. On a press it fixes which
 * objects will get the later drag, up and click events, looking upwards from the hit object for
 * each handler kind; hold and release work from those stored references. Release sends the final
 * events and then clears them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <type_traits>

namespace qv {

namespace {

// An event trigger takes drags only when it has drag listeners.
template <class H>
bool Accepts(Component* c) {
    // EventTrigger implements these drag interfaces whether or not anyone listens, so the cast
    // alone would let it take drags meant for a parent.
    if constexpr (std::is_same_v<H, IDragHandler> || std::is_same_v<H, IBeginDragHandler> ||
                  std::is_same_v<H, IEndDragHandler>) {
        if (auto* t = dynamic_cast<EventTrigger*>(c))
            return t->Wants(EventTriggerType::BeginDrag) || t->Wants(EventTriggerType::Drag) ||
                   t->Wants(EventTriggerType::EndDrag);
    }
    return dynamic_cast<H*>(c) != nullptr;
}

// The first object from `from` upwards with an enabled component implementing H.
template <class H>
GameObject* HandlerObject(GameObject* from) {
    for (Transform* t = from ? from->GetTransform() : nullptr; t; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        // An inactive or dying object ends the search with null, rather than passing the event on
        // to its parents.
        if (!go->ActiveInHierarchy() || go->IsDestroying()) return nullptr;
        for (auto& c : go->Components())
            if (c->Enabled() && !c->IsDestroying() && Accepts<H>(c.get())) return go;
    }
    return nullptr;
}

// Calls every enabled handler H on the object; a handler may change or destroy the object as it goes.
template <class H, class F>
void Execute(GameObject* go, F&& call) {
    if (!go || go->IsDestroying() || !go->ActiveInHierarchy()) return;
    // References are collected before the first call, because a handler may add or remove
    // components and so disturb a direct loop over them. Each target is checked again just before
    // its turn, so one that an earlier handler disabled is skipped.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->Components())
        if (Accepts<H>(c.get())) targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Live();
        if (!c || !c->IsActiveAndEnabled()) continue;
        call(*dynamic_cast<H*>(c));
    }
}

}  // namespace

EventSystem* EventSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GetSystem<EventSystem>() : nullptr;
}

EventSystem* EventSystem::Ensure() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    if (auto* es = e->GetSystem<EventSystem>()) return es;
    auto* es = e->AddSystem(std::make_unique<EventSystem>());
    // Canvases made before the system register now (Ensure is called from a canvas's constructor).
    for (auto& go : e->Objects())
        if (go)
            for (auto& c : go->Components())
                if (auto* canvas = dynamic_cast<Canvas*>(c.get())) es->Add(canvas);
    return es;
}

void EventSystem::Add(Canvas* c) {
    // The duplicate check lets both the scan in Ensure and a canvas's constructor add the same
    // canvas.
    if (std::find(_canvases.begin(), _canvases.end(), c) == _canvases.end()) _canvases.push_back(c);
}

void EventSystem::Remove(Canvas* c) { std::erase(_canvases, c); }

void EventSystem::LayoutCanvases() {
    for (Canvas* c : _canvases)
        if (c->GetGameObject() && c->IsActiveAndEnabled() && c->IsRootCanvas()) c->UpdateLayoutIfChanged();
}

void EventSystem::LateUpdate(float) {
    // Lay out once the frame's code and tweens have moved things, so the frame's state is the same
    // whether or not it is drawn.
    LayoutCanvases();
}

void EventSystem::BeginFrame(float) {
    // The layout comes first so that the pointer is tested against up-to-date rectangles.
    LayoutCanvases();
    const InputFrame& in = Engine::Current().CurrentInput();
    Process(in.pointerHeld, in.pointerPosition);
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
    // Front-most canvas first: higher sorting order, then the later one.
    std::vector<Canvas*> order;
    // A canvas registers in its constructor, so it can be listed before it has an object. Nested
    // canvases are left out because the walk of their root canvas covers them.
    for (Canvas* c : _canvases)
        if (c->TakesPointer() && c->GetGameObject() && !c->IsDestroying() && c->IsActiveAndEnabled() &&
            c->IsRootCanvas())
            order.push_back(c);
    std::sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() > b->SortingOrder();
        return a->InstanceId() > b->InstanceId();
    });
    for (Canvas* c : order)
        if (Graphic* g = c->Raycast(screen)) return g;
    return nullptr;
}

bool EventSystem::IsPointerOver(const GameObject* object) const {
    GameObject* cur = _current.Get();
    if (!object || !cur || !_held) return false;
    return cur == object || cur->GetTransform()->IsChildOf(object->GetTransform());
}

// Hover exists only while the pointer is held, so a null hit or a release leads to an exit. What
// is compared is the object that handles the enter, not the graphic hit: sliding between two
// children of one handler sends nothing.
void EventSystem::UpdateHover(GameObject* hit) {
    GameObject* enter = _held ? HandlerObject<IPointerEnterHandler>(hit) : nullptr;
    GameObject* exitTarget = _hover.Get();
    PointerEventData data{.position = _lastPosition,
                          .pressPosition = _pressPosition,
                          .pointerPress = _press.Get(),
                          .pointerCurrent = hit};
    if (exitTarget == enter) return;
    if (exitTarget) {
        if (GameObject* exit = HandlerObject<IPointerExitHandler>(exitTarget))
            Execute<IPointerExitHandler>(exit, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    }
    _hover = enter;
    if (enter) Execute<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Process(bool held, Vec2 position) {
    Engine* engine = Engine::CurrentOrNull();
    Graphic* hitGraphic = Raycast(position);
    GameObject* hit = hitGraphic ? hitGraphic->GetGameObject() : nullptr;
    double now = engine ? engine->UnscaledTime() : 0;
    bool down = held && !_held, up = !held && _held;
    // Has to be taken before the branches below overwrite the last position.
    Vec2 delta = position - _lastPosition;
    _current = hit;

    if (down) {
        _held = true;
        _dragging = false;
        _eligibleForClick = true;
        _pressOnUI = hit != nullptr;
        _pressPosition = position;
        _lastPosition = position;
        _pressTime = now;
        // An object that handles only the start of a drag is used when nothing on the way up
        // handles drag moves.
        _drag = HandlerObject<IDragHandler>(hit);
        if (!_drag) _drag = HandlerObject<IBeginDragHandler>(hit);
        GameObject* downTarget = HandlerObject<IPointerDownHandler>(hit);
        _click = HandlerObject<IPointerClickHandler>(hit);
        // The pressed object is the one taking the down event, or else the click target. The two
        // are kept apart because a child may handle the press while its parent handles the click.
        _press = downTarget ? downTarget : _click.Get();
        _up = HandlerObject<IPointerUpHandler>(hit);
        // Needs _held, _press and the press position set first: without _held no enter is sent,
        // and the event data reads the other two.
        UpdateHover(hit);
        PointerEventData data{.position = position,
                              .pressPosition = position,
                              .pointerPress = _press.Get(),
                              .pointerCurrent = hit,
                              .pointerDrag = _drag.Get()};
        if (GameObject* d = _drag.Get())
            Execute<IInitializePotentialDragHandler>(
                d, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
        if (downTarget)
            Execute<IPointerDownHandler>(downTarget, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else if (held && _held) {
        _lastPosition = position;
        UpdateHover(hit);
        PointerEventData data{.position = position,
                              .pressPosition = _pressPosition,
                              .delta = delta,
                              .pointerPress = _press.Get(),
                              .pointerCurrent = hit,
                              .pointerDrag = _drag.Get(),
                              .dragging = _dragging,
                              .pressDuration = static_cast<float>(now - _pressTime)};
        GameObject* drag = _drag.Get();
        if (!_dragging && drag) {
            // Turns the threshold from design units into pixels. On a screen 2560 high the scale
            // is 2, so the default 10 becomes 20 pixels and a move of (12, 16), whose length is
            // 20, starts the drag.
            float scale = engine ? engine->ScreenHeight() / 1280.f : 1.f;
            Vec2 moved = position - _pressPosition;
            if (moved.Length() >= _dragThreshold * scale) {
                _dragging = true;
                // Once a drag has begun, the release no longer counts as a click, even over the
                // pressed object.
                _eligibleForClick = false;
                data.dragging = true;
                // The drag takes over: a different pressed object is released now.
                if (GameObject* u = _up.Get(); u && u != drag) {
                    // Clearing _up afterwards keeps Release from sending a second up event to this
                    // object. If the dragged object is also the one waiting for the up event, it
                    // gets it at release instead.
                    Execute<IPointerUpHandler>(u, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                    _up = nullptr;
                    _press = nullptr;
                    data.pointerPress = nullptr;
                }
                Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
                delta = moved;  // the first drag step covers the whole way from the press
                data.delta = delta;
            }
        }
        // The drag target is read again because OnBeginDrag may have destroyed it. A pointer that
        // is held still sends no drag events.
        if (_dragging && (drag = _drag.Get()) && (delta.x != 0 || delta.y != 0))
            Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
    } else if (up) {
        _lastPosition = position;
        Release(position);
    }

    // A press that began on the UI counts as over it until the release frame is done, even if the
    // pointer has slid off. That is why _pressOnUI is cleared only after this line.
    _overUI = hit != nullptr || (_pressOnUI && (held || up));
    if (!held) _pressOnUI = false;
    if (engine) engine->SetPointerOverUI(_overUI);
}

void EventSystem::Release(Vec2 position) {
    Engine* engine = Engine::CurrentOrNull();
    GameObject* hit = _current.Get();
    PointerEventData data{
        .position = position,
        .pressPosition = _pressPosition,
        .pointerPress = _press.Get(),
        .pointerCurrent = hit,
        .pointerDrag = _drag.Get(),
        .dragging = _dragging,
        .pressDuration = engine ? static_cast<float>(engine->UnscaledTime() - _pressTime) : 0};
    // Cleared before any handler runs, so IsPointerOver already answers false inside them, while
    // the pressed and dragged objects can still be read until the end of this method.
    _held = false;
    if (GameObject* u = _up.Get())
        Execute<IPointerUpHandler>(u, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* click = _click.Get();
    // The handler is looked up again from the object now under the pointer, so pressing a button's
    // label and releasing on its background still clicks if both lead up to the same handler.
    if (_eligibleForClick && click && HandlerObject<IPointerClickHandler>(hit) == click)
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (_dragging)
        if (GameObject* d = _drag.Get())
            Execute<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // With _held false this finds nothing to enter, so it only sends the exit still owed to the
    // hovered object.
    UpdateHover(nullptr);
    _dragging = false;
    _eligibleForClick = false;
    _press = _up = _click = _drag = nullptr;
}

}  // namespace qv
