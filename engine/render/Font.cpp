#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace qv {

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

int Font::Kerning(char32_t a, char32_t b) const {
    if (!_kerning) return 0;
    return TTF_GetFontKerningSizeGlyphs32(_font, a, b);
}

const Glyph& Font::GetGlyph(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) g.advance = advance;
    SDL_Surface* s = (cp == ' ' || cp == '\t')
                         ? nullptr
                         : TTF_RenderGlyph32_Blended(_font, cp, SDL_Color{255, 255, 255, 255});
    if (s) {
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
                        dp[0] = dp[1] = dp[2] = 255;
                        dp[3] = sp[3];
                    }
                tex.MarkDirty();
            }
            SDL_UnlockSurface(argb);
            SDL_FreeSurface(argb);
        }
    }
    return _glyphs.emplace(cp, g).first->second;
}

}  // namespace qv
