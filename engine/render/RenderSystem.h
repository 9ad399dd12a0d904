#pragma once
// Draws the frame: the world under the main camera (sorted renderers), then every overlay (UI canvas).
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldRenderer.h"

#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace qv {

class Camera;

/// One per engine. Made headless (software target of the screen's size) or for a window.
class RenderSystem : public EngineSystem {
public:
    /// Headless: a software target that follows the engine's screen size. The dummy video driver is fine.
    static RenderSystem* CreateHeadless(Engine& engine);
    /// Windowed: a hardware renderer for the window where available, software otherwise; null window =
    /// headless.
    static RenderSystem* CreateForWindow(Engine& engine, SDL_Window* window);
    /// The current engine's render system, or null.
    static RenderSystem* Current();

    explicit RenderSystem(std::unique_ptr<Renderer> backend);
    ~RenderSystem() override;

    /// Draws the world and the overlays and presents (the engine calls this once per frame).
    void Render() override;
    /// Draws the frame into the target without presenting (screenshots and tests).
    void DrawFrame();
    /// Whether the engine's frame draws and presents (on by default). Headless runs that only want a
    /// screenshot switch it off and call DrawFrame once.
    void SetDrawEveryFrame(bool on) { _drawEveryFrame = on; }
    /// Writes the last frame as PNG; false on failure (logged).
    bool SaveScreenshot(const std::string& path);

    Renderer& Backend() { return *_backend; }
    /// Affine map from screen pixels (origin lower-left, y up) to the backend's target pixels.
    Affine2 ScreenToTarget() const;

    /// Frames drawn, backend draw calls of the last frame.
    long FramesDrawn() const { return _frames; }
    int LastFrameBatches() const { return _lastBatches; }

    // ---- used by WorldRenderer / OverlayRenderer
    void Add(WorldRenderer* r);
    void Remove(WorldRenderer* r);
    void Add(OverlayRenderer* r);
    void Remove(OverlayRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    const std::vector<Camera*>& Cameras() const { return _cameras; }

private:
    template <class T>
    static void AddListed(std::vector<T*>& list, T* item);
    template <class T>
    static void RemoveListed(std::vector<T*>& list, T* item);
    void SyncSize();
    std::unique_ptr<Renderer> _backend;
    std::vector<WorldRenderer*> _world;
    std::vector<OverlayRenderer*> _overlays;
    std::vector<Camera*> _cameras;
    std::vector<OverlayRenderer*> _sortedOverlays;
    std::vector<WorldRenderer*> _sortedWorld;
    bool _drawEveryFrame = true;
    long _frames = 0;
    int _lastBatches = 0;
};

}  // namespace qv
