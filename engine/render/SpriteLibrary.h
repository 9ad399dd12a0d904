#pragma once
// Every baked atlas of the asset root, loaded once per engine, and the sprites in them by path.
#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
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

    size_t SpriteCount() const { return _sprites.size(); }
    size_t TextureCount() const { return _textures.size(); }

    /// Reads a PNG (or any SDL_image format) as RGBA bytes; null on failure.
    static std::unique_ptr<Texture> LoadImage(const std::string& path);
    /// Decodes an image into RGBA bytes; false (and a developer-log line) on failure.
    static bool DecodeImage(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgba);
    /// Width and height from a PNG file's header, without decoding it; false when it is not a PNG.
    static bool PngSize(const std::string& path, int& w, int& h);
    /// The magenta/black checker drawn for missing sprites (64 × 64 px, 0.64 units).
    static std::unique_ptr<Texture> MakeCheckerTexture();

private:
    std::vector<std::unique_ptr<Texture>> _textures;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> _sprites;  // lower-case path
    std::unique_ptr<Texture> _placeholderTexture;
    Sprite _placeholder;
};

}  // namespace qv
