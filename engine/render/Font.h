#pragma once
// One font at one pixel size with its glyph atlas: each glyph is rasterised once, then drawn as a quad.
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace qv {

/// A rasterised glyph: where it sits in the atlas and how it is placed on a line (pixels of the font size).
struct Glyph {
    int page = -1;                   // atlas page, -1 for glyphs with no pixels (space)
    int x = 0, y = 0, w = 0, h = 0;  // rectangle in the page, top-left origin
    int offsetX = 0;                 // from the pen position to the glyph's left edge
    int offsetTop = 0;               // from the line's top to the glyph's top edge
    int advance = 0;                 // pen advance
};

/// Made by FontCache; lives as long as the cache. Glyphs live on atlas pages (Textures that grow by whole
/// pages), so a new glyph costs one upload and drawing known glyphs costs none.
class Font {
public:
    /// Takes the TTF font. atlas: the pages shared with the other sizes (must outlive the font); null:
    /// pages of its own.
    Font(TTF_Font* font, int pixelSize, GlyphAtlas* atlas = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int PixelSize() const { return _size; }
    /// Height of a line (ascent + descent) and the recommended distance between baselines, in pixels.
    int Height() const { return _height; }
    int LineSkip() const { return _lineSkip; }
    int Ascent() const { return _ascent; }
    /// The glyph for a code point, rasterised on first use.
    const Glyph& GetGlyph(char32_t codepoint);
    /// A glyph's outline as one picture: four copies of the glyph at (±dx16, ±dy16) sixteenths of a pixel,
    /// each of opacity inkAlpha, laid over one another once (white; drawn in the outline's colour), so an
    /// outline costs one quad per glyph instead of four.
    const Glyph& GetOutlineRing(char32_t codepoint, int dx16, int dy16, uint8_t inkAlpha);
    /// Extra advance between two code points (usually ≤ 0).
    int Kerning(char32_t a, char32_t b) const;
    const Texture* Page(int index) const { return std::as_const(*_atlas).Page(index); }
    int PageCount() const { return _atlas->PageCount(); }
    /// Glyphs rasterised so far.
    size_t GlyphCount() const { return _glyphs.size(); }

private:
    TTF_Font* _font;
    int _size, _height, _lineSkip, _ascent;
    bool _kerning;
    std::unique_ptr<GlyphAtlas> _ownAtlas;
    GlyphAtlas* _atlas;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::map<std::tuple<char32_t, int, int, uint8_t>, Glyph> _rings;
};

}  // namespace qv
