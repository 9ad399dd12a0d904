#pragma once
// An RGBA image kept in memory, uploaded to the renderer's backend on first use and when it changes.
#include <cstdint>
#include <vector>

namespace qv {

class Renderer;

/// Pixels are RGBA bytes (straight alpha), rows top to bottom. The backend copy is made lazily by the
/// renderer that first draws the texture; changing the pixels (MarkDirty) makes it upload once more.
class Texture {
public:
    Texture(int width, int height);
    /// Takes rows of RGBA bytes (width × height × 4).
    Texture(int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    /// Writable pixels; call MarkDirty after changing them.
    std::vector<uint8_t>& MutablePixels() { return _pixels; }
    /// The backend copy is stale; the next draw uploads it again.
    void MarkDirty() { ++_version; }
    uint32_t Version() const { return _version; }

private:
    friend class Renderer;
    int _width = 0, _height = 0;
    std::vector<uint8_t> _pixels;
    uint32_t _version = 1;
    // Backend copy: the renderer that made it, its handle and the pixel version it holds.
    mutable Renderer* _owner = nullptr;
    mutable void* _handle = nullptr;
    mutable uint32_t _uploadedVersion = 0;
};

}  // namespace qv
