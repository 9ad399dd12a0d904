#pragma once
// The drawing backend: textured triangles in target pixels, clipping, clearing and frame read-back.
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace qv {

/// 8-bit RGBA colour as vertices carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    /// From a 0..1 colour (clamped, nearest integer).
    static Color32 From(const Color& c);
};

/// One vertex: position, colour and texture coordinate (0..1, v down). Same layout as SDL_Vertex.
struct Vertex {
    Vec2 position;
    Color32 color;
    Vec2 uv;
};

/// Integer pixel rectangle in target pixels (origin top-left, y down).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

/// A drawing backend. Positions handed to it are target pixels with the origin at the top-left, y down.
/// Textures are created lazily from Texture objects and re-uploaded when their version changes.
class Renderer {
public:
    virtual ~Renderer();

    /// Size of the drawing target in pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    /// Asks for a target of w × h pixels (at least 1 × 1). A window backend follows its window instead.
    virtual void Resize(int w, int h) = 0;
    virtual void Clear(Color color) = 0;
    /// Draws indexed triangles; texture null draws flat colour. Alpha blends (straight alpha).
    virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;
    /// Limits drawing to a rectangle; null removes the limit.
    virtual void SetClip(const PixelRect* rect) = 0;
    /// Completes the frame's drawing in the target (a backend may put it off until then); the frame
    /// ends with it.
    virtual void Finish() {}
    virtual void Present() = 0;
    /// Reads back what has been drawn into the target: RGBA bytes, rows top to bottom.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    /// Reads back the target and writes it as a PNG; false (and a developer-log line) on failure.
    bool SavePng(const std::string& path);

    /// Makes the backend copy of a texture now (decoding a file-backed one first), so that its first draw
    /// does not pay for it: a loading screen can spread the work over its frames.
    void Prepare(const Texture* texture) { Handle(texture); }

    /// Texture creations and updates sent to the backend since the renderer was made.
    long TextureUploads() const { return _uploads; }
    /// Geometry calls sent to the backend since the renderer was made.
    long DrawCalls() const { return _drawCalls; }

protected:
    /// The backend handle for a texture, created or refreshed when needed.
    void* Handle(const Texture* texture);
    /// Drops every backend copy (before the backend itself goes away).
    void ForgetAllTextures();
    virtual void* CreateBackendTexture(const Texture& texture) = 0;
    virtual void UpdateBackendTexture(void* handle, const Texture& texture) = 0;
    virtual void DestroyBackendTexture(void* handle) = 0;
    long _uploads = 0;
    long _drawCalls = 0;

private:
    friend class Texture;
    void Forget(const Texture* texture);
    std::unordered_set<const Texture*> _textures;
};

}  // namespace qv
