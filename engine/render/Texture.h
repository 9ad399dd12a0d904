#pragma once
// An RGBA image kept in memory, uploaded to the renderer's backend on first use and when it changes.
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace qv {

class Renderer;

/// Pixels are RGBA bytes (straight alpha), rows top to bottom. The backend copy is made lazily by the
/// renderer that first draws the texture; changing the pixels (MarkDirty) makes it upload once more.
/// A texture read from a file decodes its pixels only when they are first needed, and may drop them
/// again once a backend holds its own copy (ReleasePixels): atlas pages nobody draws cost no memory.
class Texture {
public:
    /// Produces the pixels of a file-backed texture (width × height × 4 bytes; anything else is fitted; empty
    /// means it failed). May run on a worker thread (Prefetch): it must not log or touch engine state.
    using Loader = std::function<std::vector<uint8_t>()>;

    Texture(int width, int height);
    /// Takes rows of RGBA bytes (width × height × 4).
    Texture(int width, int height, std::vector<uint8_t> rgba);
    /// A texture of known size whose pixels load on first use (and again after ReleasePixels); name says
    /// which file in the developer log when the loader fails (the texture then shows magenta).
    Texture(int width, int height, Loader load, std::string name = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    /// The pixels, loaded first if the texture is file-backed and not in memory.
    const std::vector<uint8_t>& Pixels() const {
        if (!_resident) Load();
        return _pixels;
    }
    /// Writable pixels; call MarkDirty after changing them. A changed texture is no longer file-backed.
    std::vector<uint8_t>& MutablePixels() {
        if (!_resident) Load();
        _load = nullptr;
        return _pixels;
    }
    /// True while the pixels are in memory.
    bool Resident() const { return _resident; }
    /// Starts loading a file-backed texture's pixels on a worker thread, so the first draw finds them
    /// ready (or waits only for the rest); does nothing when they are in memory or on their way.
    void Prefetch() const;
    /// True while pixels started by Prefetch are on their way (not yet taken by Pixels).
    bool Decoding() const { return _pending.valid(); }
    /// True when Pixels will not wait: the pixels are in memory, or their decode aside has finished.
    bool Ready() const;
    /// Frees the pixels of a file-backed texture (they load again when next asked for); does nothing to
    /// other textures. For backends that keep their own copy.
    void ReleasePixels() const;
    /// The backend copy is stale; the next draw uploads it again.
    void MarkDirty() { MarkRowsDirty(0, _height); }
    /// Only rows [y0, y1) changed (a glyph added to a page): a backend may redo just those.
    void MarkRowsDirty(int y0, int y1);
    uint32_t Version() const { return _version; }
    /// The rows changed since the backend copy was last made or updated.
    int ChangedFrom() const { return _changedFrom; }
    int ChangedTo() const { return _changedTo; }

private:
    friend class Renderer;
    void Load() const;
    int _width = 0, _height = 0;
    mutable std::vector<uint8_t> _pixels;
    mutable bool _resident = true;
    Loader _load;
    std::string _name;
    mutable std::future<std::vector<uint8_t>> _pending;
    uint32_t _version = 1;
    // Backend copy: the renderer that made it, its handle and the pixel version it holds.
    mutable Renderer* _owner = nullptr;
    mutable void* _handle = nullptr;
    mutable uint32_t _uploadedVersion = 0;
    mutable int _changedFrom = 0, _changedTo = 0;
};

}  // namespace qv
