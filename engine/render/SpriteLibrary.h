#pragma once
// Every baked atlas of the asset root, loaded once per engine, and the sprites in them by path.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

/// Loads <root>/atlases/*.json when made; a page's pixels are decoded when first drawn. Owned by the engine
/// as a system, so it goes with the engine; Sprites::Load adds one to the current engine on first use.
class SpriteLibrary : public EngineSystem {
public:
    /// Loads the atlases under root (a missing folder just gives no sprites).
    explicit SpriteLibrary(const std::string& assetRoot);
    /// The current engine's library, made on first use; null without an engine.
    static SpriteLibrary* Current();

    /// The sprite at a resource path (case-insensitive), or null.
    const Sprite* Find(std::string_view path) const;
    /// Like Find, but a missing sprite gives the placeholder and one log line per path.
    const Sprite* Load(std::string_view path) const;
    const Sprite* Placeholder() const { return &_placeholder; }
    /// Loads one atlas description (json path); false when it cannot be read (logged).
    bool LoadAtlas(const std::string& jsonPath);

    /// Pages of sprites looked up are decoded on worker threads from now on (and those asked for so far,
    /// at once). Off by default: a run that draws no frames should not decode anything. A renderer that
    /// draws every frame turns it on.
    void SetPrefetch(bool on);

    size_t SpriteCount() const { return _sprites.size(); }
    /// Bytes of atlas pixels in memory now (pages decoded and not let go); soak runs watch it.
    size_t ResidentBytes() const;
    size_t TextureCount() const { return _textures.size(); }
    /// Atlas page i (i < TextureCount()), in the order the atlases were loaded.
    const Texture* TextureAt(size_t i) const { return _textures[i].get(); }

    /// Reads a PNG as RGBA bytes; null on failure.
    static std::unique_ptr<Texture> LoadImage(const std::string& path);
    /// Decodes an image into RGBA bytes; false on failure, with the reason in error, or in the developer log
    /// when error is null (then call it on the main thread only).
    static bool DecodeImage(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba,
                            std::string* error = nullptr);
    /// Width and height from a PNG file's header, without decoding it; false when it is not a PNG.
    static bool PngSize(const std::string& path, int& w, int& h);
    /// The magenta/black checker drawn for missing sprites (64 × 64 px, 0.64 units).
    static std::unique_ptr<Texture> MakeCheckerTexture();

private:
    /// Paths hashed and compared without regard to ASCII case: a look-up (every sprite set by path, every
    /// blood drop) needs no lower-cased copy of its path.
    struct PathHash {
        using is_transparent = void;
        size_t operator()(std::string_view path) const noexcept;
    };
    struct PathEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    /// Lets every page go when the engine's scene has changed since the last look-up (see .cpp).
    void NoteScene() const;
    std::vector<std::unique_ptr<Texture>> _textures;
    std::unordered_map<std::string, std::unique_ptr<Sprite>, PathHash, PathEqual>
        _sprites;  // lower-case path
    std::unique_ptr<Texture> _placeholderTexture;
    Sprite _placeholder;
    bool _prefetch = false;
    mutable std::set<const Texture*> _asked;  // pages looked up while prefetching was off
    mutable const Scene* _scene = nullptr;    // the scene of the last look-up
};

}  // namespace qv
