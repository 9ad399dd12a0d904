#pragma once
// Base of every component drawn in world space under the main camera (sprites, texts, lines, skeletons).
#include "engine/core/Component.h"
#include "engine/render/DrawContext.h"

#include <cstddef>
#include <cstdint>

namespace qv {

/// Registered with the engine's RenderSystem for its whole life; drawn while active and enabled,
/// in order of SortingOrder, then creation order (InstanceId). Draw is called with the camera's view set.
class WorldRenderer : public Component {
public:
    WorldRenderer();
    ~WorldRenderer() override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Draws the component in world space (units; positions go through the context's view).
    virtual void Draw(DrawContext& context) = 0;

private:
    friend class RenderSystem;
    int _sortingOrder = 0;
    size_t _listSlot = SIZE_MAX;  // index in the render system's list, so taking one off needs no search
};

/// Base of whatever draws over the world in screen space (UI canvases): drawn after every world renderer,
/// in order of SortingOrder then creation order, with the view set to screen pixels (origin lower-left, y
/// up).
class OverlayRenderer : public Component {
public:
    OverlayRenderer();
    ~OverlayRenderer() override;

    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// Draws in screen pixels, origin lower-left, y up.
    virtual void DrawOverlay(DrawContext& context) = 0;

private:
    friend class RenderSystem;
    int _sortingOrder = 0;
    size_t _listSlot = SIZE_MAX;  // index in the render system's list
};

}  // namespace qv
