#pragma once
// The SDL_Renderer backend: a window's renderer (hardware where available) or a software target surface.
// On the software target, quads are drawn by the engine's own blitter straight into the surface (SDL's
// per-pixel blending costs ~10 ns a pixel); only other triangles go through SDL_RenderGeometry.
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftRaster.h"

#include <memory>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace qv {

class SdlRenderer : public Renderer {
public:
    /// A renderer for a window: the engine's blitter when there is no GPU (or SDL_RENDER_DRIVER=software),
    /// else accelerated if the driver offers it, software otherwise; null on failure (logged). The window
    /// must outlive the renderer.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window);
    /// A window drawn by the engine's blitter into an off-screen target copied to the window's surface at
    /// each present (what CreateForWindow picks when there is no GPU); null on failure (logged).
    static std::unique_ptr<SdlRenderer> CreateForWindowSurface(SDL_Window* window);
    /// A software renderer drawing into a surface of w × h pixels (no window, no video driver needed).
    static std::unique_ptr<SdlRenderer> CreateSoftware(int width, int height);
    ~SdlRenderer() override;

    int OutputWidth() const override;
    int OutputHeight() const override;
    void Resize(int w, int h) override;
    void Clear(Color color) override;
    void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    void SetClip(const PixelRect* rect) override;
    void Finish() override;
    void Present() override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;

    /// Frames (clears) a file-backed texture may go undrawn on the software target before its pixels are
    /// let go.
    static constexpr long IDLE_FRAMES = 600;
    /// Frames a page drawn only as the kept still backdrop keeps its pixels: nothing reads them while the
    /// backdrop stays still, and a moving backdrop reads them again. Short, so a still screen's backdrop
    /// (the title's) is gone before the next screen's pages decode beside it.
    static constexpr long KEPT_IDLE_FRAMES = 15;
    /// How often (in frames) idle pages are looked for.
    static constexpr long IDLE_CHECK_FRAMES = 8;

    /// True for a software target without a window.
    bool Headless() const { return _window == nullptr; }
    SDL_Renderer* Native() const { return _renderer; }

protected:
    void* CreateBackendTexture(const Texture& texture) override;
    void UpdateBackendTexture(void* handle, const Texture& texture) override;
    void DestroyBackendTexture(void* handle) override;

private:
    /// The letterboxed part of a GPU window the game draws in.
    Viewport WindowViewport() const;
    SdlRenderer() = default;
    bool MakeSoftware(int w, int h);
    /// The window's surface when the blitter can draw into it in place at w × h (its layout drawable, the
    /// game's part of it exactly that size); null otherwise.
    SDL_Surface* WindowTarget(int w, int h, bool& bgra) const;
    /// Runs SDL's queued commands so the surface holds them before the engine's blitter writes to it.
    void FlushSdl();
    void ReleaseIdleTextures();
    /// Draws triangles through SDL (the software target's fallback for shapes that are not quads).
    void DrawSdlTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const int* indices,
                          int indexCount);
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    SDL_Surface* _surface = nullptr;    // software target (the window's own pixels when _drawnInto)
    SDL_Surface* _drawnInto = nullptr;  // the window surface _surface lies in, when drawn in place
    bool _linear = false;
    bool _rgbaTextures = false;
    bool _windowSurface = false;  // a window drawn by the blitter and copied to its surface  // the window's
                                  // renderer takes RGBA32 textures natively
    bool _clipEmpty = false;
    std::vector<uint32_t> _convert;
    SoftRaster _raster;        // software target only
    bool _sdlPending = false;  // SDL holds queued drawing not yet in the surface
    long _frames = 0;          // clears of the software target
    std::vector<void*> _softTextures;
};

}  // namespace qv
