/*
 * Rasterises glyphs through SDL_ttf on first request and copies them to atlas pages as white
 * pixels with varying alpha, so the colour comes from the vertices at draw time. GetGlyph fills
 * _glyphs; GetOutlineRing builds on it, reading the plain glyph back from its page and storing the
 * blended picture in _rings. Both maps also remember glyphs that got no room, so a failed attempt
 * is not repeated. Entries are not erased while the font lives, so returned references stay valid
 * as the maps grow.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qv {

// The header declares _ownAtlas before _atlas, so it is built first and _atlas can take its
// pointer.
Font::Font(TTF_Font* font, int pixelSize, GlyphAtlas* atlas)
    : _font(font),
      _size(pixelSize),
      _ownAtlas(atlas ? nullptr : std::make_unique<GlyphAtlas>()),
      _atlas(atlas ? atlas : _ownAtlas.get()) {
    _height = TTF_FontHeight(font);
    _lineSkip = TTF_FontLineSkip(font);
    _ascent = TTF_FontAscent(font);
    _kerning = TTF_GetFontKerning(font) != 0;
}

Font::~Font() {
    if (_font) TTF_CloseFont(_font);
}

const Glyph& Font::GetOutlineRing(char32_t cp, int dx16, int dy16, uint8_t inkAlpha) {
    // The four copies are symmetric, so the signs do not matter: (-8, 8) and (8, 8) share one
    // cached ring.
    dx16 = std::abs(dx16);
    dy16 = std::abs(dy16);
    const auto key = std::make_tuple(cp, dx16, dy16, inkAlpha);
    if (auto it = _rings.find(key); it != _rings.end()) return it->second;
    const Glyph base = GetGlyph(cp);
    Glyph g = base;
    // Rounds sixteenths up to whole pixels: 16 gives 1, 17 gives 2. The new rectangle grows by
    // that much on both sides.
    const int dx = (dx16 + 15) / 16, dy = (dy16 + 15) / 16;  // room for the ink around the glyph
    const int w = base.w + 2 * dx, h = base.h + 2 * dy;
    int page = 0, ax = 0, ay = 0;
    // A glyph without pixels, or a ring that finds no room, is stored as the plain glyph, so the
    // caller still gets a usable advance.
    if (base.page < 0 || !_atlas->Place(w, h, page, ax, ay)) return _rings.emplace(key, base).first->second;
    // The offsets move back by the margin so the ring stays centred on the glyph: with dx 2, an
    // offsetX of 3 becomes 1. The advance is unchanged, so outlines do not alter spacing.
    g = {page, ax, ay, w, h, base.offsetX - dx, base.offsetTop - dy, base.advance};
    const Texture& from = _atlas->Page(base.page);
    auto texel = [&](int x, int y) -> double {  // the plain glyph's alpha at (x, y) of the new rectangle
        x -= dx;
        y -= dy;
        // Beyond the glyph's rectangle the page may hold other glyphs, so those reads count as
        // transparent.
        if (x < 0 || y < 0 || x >= base.w || y >= base.h) return 0;
        const size_t at = (static_cast<size_t>(base.y + y) * from.Width() + base.x + x) * 4 + 3;
        return from.Pixels()[at] / 255.0;
    };
    // Offsets need not be whole texels: the shifted glyph is read between texels, as it lands on screen.
    auto coverage = [&](int x, int y, double sx, double sy) {
        const double fx = x - sx, fy = y - sy;
        // floor, not a plain cast, because positions can be negative: -0.5 must give x0 = -1 and
        // tx = 0.5, where a cast would give 0 and a weight of -0.5.
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const double tx = fx - x0, ty = fy - y0;
        return (texel(x0, y0) * (1 - tx) + texel(x0 + 1, y0) * tx) * (1 - ty) +
               (texel(x0, y0 + 1) * (1 - tx) + texel(x0 + 1, y0 + 1) * tx) * ty;
    };
    const double sx = dx16 / 16.0, sy = dy16 / 16.0;
    const double inkA = inkAlpha / 255.0;
    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The four copies in one colour over one another: only their coverage adds up.
            double clear = 1;
            // Multiplies what each copy lets through. At inkA 0.5, a pixel fully covered by two
            // copies and missed by the others keeps 0.25 clear, so its alpha is 0.75 * 255,
            // rounded to 191.
            for (double ox : {-sx, sx})
                for (double oy : {-sy, sy}) clear *= 1 - inkA * coverage(x, y, ox, oy);
            uint8_t* p = &out[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround((1 - clear) * 255));
        }
    Texture& tex = _atlas->Page(page);
    auto& dst = tex.MutablePixels();
    for (int y = 0; y < h; ++y)
        std::memcpy(&dst[(static_cast<size_t>(ay + y) * tex.Width() + ax) * 4],
                    &out[static_cast<size_t>(y) * w * 4], static_cast<size_t>(w) * 4);
    tex.MarkRowsDirty(ay, ay + h);
    return _rings.emplace(key, g).first->second;
}

int Font::Kerning(char32_t a, char32_t b) const {
    if (!_kerning) return 0;
    return TTF_GetFontKerningSizeGlyphs32(_font, a, b);
}

const Glyph& Font::GetGlyph(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    // The advance comes from the metrics, not the bitmap, so a space still moves the pen. If the
    // call fails it stays 0.
    if (TTF_GlyphMetrics32(_font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
    SDL_Surface* s = (cp == ' ' || cp == '\t')
                         ? nullptr
                         : TTF_RenderGlyph32_Blended(_font, cp, SDL_Color{255, 255, 255, 255});
    if (s) {
        // RGBA32 fixes the byte order as R, G, B, A on every platform, which is why alpha is read
        // at +3 below.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (argb) {
            SDL_LockSurface(argb);
            const uint8_t* px = static_cast<const uint8_t*>(argb->pixels);
            // Crop to the pixels the glyph covers: smaller atlas, less to fill when drawn.
            int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
            for (int yy = 0; yy < argb->h; ++yy)
                for (int xx = 0; xx < argb->w; ++xx)
                    if (px[yy * argb->pitch + xx * 4 + 3] != 0) {
                        x0 = std::min(x0, xx);
                        x1 = std::max(x1, xx);
                        y0 = std::min(y0, yy);
                        y1 = std::max(y1, yy);
                    }
            int page = 0, ax = 0, ay = 0;
            // If no pixel has alpha, x1 is still -1 and the glyph keeps page -1. Ink in columns 3
            // to 9 gives width 7 and offsetX 3, which restores the cropped margin when drawn.
            if (x1 >= x0 && _atlas->Place(x1 - x0 + 1, y1 - y0 + 1, page, ax, ay)) {
                g.page = page;
                g.x = ax;
                g.y = ay;
                g.w = x1 - x0 + 1;
                g.h = y1 - y0 + 1;
                g.offsetX = x0;
                g.offsetTop = y0;
                Texture& tex = _atlas->Page(page);
                auto& dst = tex.MutablePixels();
                for (int yy = 0; yy < g.h; ++yy)
                    for (int xx = 0; xx < g.w; ++xx) {
                        const uint8_t* sp = px + (y0 + yy) * argb->pitch + (x0 + xx) * 4;
                        uint8_t* dp = &dst[(static_cast<size_t>(ay + yy) * tex.Width() + ax + xx) * 4];
                        // White even where alpha is 0, so blending texels inside the rectangle
                        // changes only alpha.
                        dp[0] = dp[1] = dp[2] = 255;
                        dp[3] = sp[3];
                    }
                tex.MarkRowsDirty(ay, ay + g.h);
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    return _glyphs.emplace(cp, g).first->second;
}

}  // namespace qv
