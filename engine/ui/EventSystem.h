#pragma once
// Routes the pointer to the UI each frame, before any behaviour updates, and tells the game whether the
// pointer is over the UI (Engine::SetPointerOverUI).
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

#include <vector>

namespace qv {

class Canvas;
class Graphic;

/// One per engine, made by the first canvas. Press, release, click (release over the pressed object, no
/// drag), enter/exit while held, drag begin/move/end after the pointer moves past the drag threshold.
class EventSystem : public EngineSystem {
public:
    /// The current engine's event system, or null.
    static EventSystem* Current();
    /// The current engine's event system, made if missing; null without an engine.
    static EventSystem* Ensure();

    /// Lays out the canvases and routes this frame's pointer (the engine calls it at the frame's start).
    void BeginFrame(float dt) override;
    /// Lays out every root canvas after the frame's LateUpdate.
    void LateUpdate(float dt) override;
    /// Routes a pointer state now (what BeginFrame does with the engine's input).
    void Process(bool held, Vec2 position);

    /// Front-most raycast target under a screen point over every canvas, or null.
    Graphic* Raycast(Vec2 screen) const;
    /// True when the pointer is over a raycast target, or a press that began on the UI is still going.
    bool IsPointerOverGameObject() const { return _overUI; }
    /// Distance in design units (1280 high) the pointer must move before a press becomes a drag.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float units) { _dragThreshold = units; }
    /// The pressed object while the pointer is held, or null.
    GameObject* PressedObject() const { return _press.Get(); }
    GameObject* DraggedObject() const { return _dragging ? _drag.Get() : nullptr; }
    /// True when object (or something below it) is what the held pointer is over.
    bool IsPointerOver(const GameObject* object) const;

    // ---- used by Canvas
    void Add(Canvas* c);
    void Remove(Canvas* c);

private:
    void LayoutCanvases();
    void Release(Vec2 position);
    void UpdateHover(GameObject* hit);
    std::vector<Canvas*> _canvases;
    bool _held = false, _dragging = false, _eligibleForClick = false, _pressOnUI = false, _overUI = false;
    Vec2 _pressPosition{}, _lastPosition{};
    double _pressTime = 0;
    float _dragThreshold = 10;
    Ref<GameObject> _current;  // under the pointer at the last event
    Ref<GameObject> _press, _up, _click, _drag, _hover;
};

}  // namespace qv
