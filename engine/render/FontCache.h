#pragma once
// The game's font at every size asked for. One per engine (a system), made on first use.
#include "engine/core/Engine.h"
#include "engine/render/Font.h"

#include <map>
#include <memory>
#include <string>

namespace qv {

class FontCache : public EngineSystem {
public:
    /// Opens the font at path, or the first fallback that exists (logged once); no font at all leaves the
    /// cache empty and text draws nothing.
    explicit FontCache(const std::string& preferredPath = QV_FONT_PATH);
    ~FontCache() override;
    /// The current engine's cache, made on first use; null without an engine.
    static FontCache* Current();

    /// The font at a pixel size (clamped to 1..256), or null when no font file was found.
    Font* Get(int pixelSize);
    /// The font file in use; empty when none was found.
    const std::string& FontPath() const { return _path; }
    bool HasFont() const { return !_path.empty(); }
    /// Glyph pages made so far (each one is a texture), shared by every size.
    int PageCount() const;

    /// Where the font comes from: preferred if it exists, else DejaVu Sans (bold, then regular), else the
    /// first TTF under /usr/share/fonts; empty when there is none.
    static std::string ResolveFontPath(const std::string& preferred);

private:
    std::string _path;
    bool _ttfReady = false;
    GlyphAtlas _atlas;  // before the fonts: they point into it
    std::map<int, std::unique_ptr<Font>> _fonts;
};

}  // namespace qv
