/*
 * Turns a string into textured quads that can be drawn again and again. Set compares its input
 * with the last one and calls Build on a difference; Build parses the tags, picks one font raster,
 * lets Layout split the characters into lines (repeatedly under best fit) and places a quad per
 * visible glyph. Effect quads come before glyph quads in the list, and Draw submits it in order.
 * Colour and transform enter only in Draw, so changing them needs no new layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Corners.h"
#include "engine/render/Font.h"
#include "engine/render/FontCache.h"
#include "engine/render/RichText.h"

#include <algorithm>

namespace qv {

void TextMesh::Set(std::string_view text, const TextStyle& style, Rect box, float unitsPerPixel) {
    if (_valid && text == _text && style == _style && box == _box && unitsPerPixel == _unitsPerPixel) return;
    _text.assign(text);
    _style = style;
    _box = box;
    _unitsPerPixel = unitsPerPixel;
    _valid = true;
    Build();
}

// Inputs: characters, a font, scale (local units per font pixel), the box (its width bounds lines when
// wrapping). Output: lines as ranges of chars (newlines excluded) with their widths in local units.
void TextMesh::Layout(const std::vector<StyledChar>& chars, Font& font, float scale, Rect box,
                      std::vector<Line>& lines) const {
    lines.clear();
    // A box without width cannot bound a line, so text at a point breaks only at newlines.
    bool wrap = _style.wrap && box.width > 0;
    size_t lineStart = 0;
    float width = 0;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    char32_t prev = 0;
    // Runs one step past the end so that the last line is closed by the same branch as a newline.
    // Even no characters give one empty line, and a trailing newline adds one; blockHeight relies
    // on there being at least one, since it subtracts 1 from an unsigned count.
    for (size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i].codepoint == '\n') {
            lines.push_back({lineStart, i, width});
            lineStart = i + 1;
            width = 0;
            lastSpace = SIZE_MAX;
            prev = 0;
            continue;
        }
        char32_t cp = chars[i].codepoint;
        float adv = (font.GetGlyph(cp).advance + (prev ? font.Kerning(prev, cp) : 0)) * scale;
        if (wrap && cp != ' ' && width + adv > box.width && i > lineStart) {
            if (lastSpace != SIZE_MAX) {  // break at the last space; the space itself is dropped
                lines.push_back({lineStart, lastSpace, widthAtSpace});
                lineStart = lastSpace + 1;
                i = lastSpace;  // the loop's ++i resumes after the space
                width = 0;
                lastSpace = SIZE_MAX;
                prev = 0;
                continue;
            }
            lines.push_back({lineStart, i, width});  // a word longer than the line: break inside it
            lineStart = i;
            width = 0;
            prev = 0;
            // The character now starts a line, so its kerning with the one before no longer
            // counts.
            adv = font.GetGlyph(cp).advance * scale;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += adv;
        prev = cp;
    }
}

void TextMesh::Build() {
    _quads.clear();
    _size = {};
    _lines = 0;
    _usedSize = _style.fontSize;
    FontCache* cache = FontCache::Current();
    if (!cache || _text.empty()) return;
    // A sentinel base colour tells untagged characters (drawn in the colour given at draw time) from tagged.
    const Color untagged{-1, -1, -1, 1};
    std::vector<StyledChar> chars = RichText::Parse(_text, untagged, _style.richText);
    // Best fit rasters once at the largest size and scales down, so trying sizes needs no further
    // rasters.
    int rasterSize = _style.bestFit ? std::max(1, _style.maxSize) : std::max(1, _style.fontSize);
    Font* font = cache->Get(std::min(rasterSize, 256));
    if (!font) return;
    float pxScale = static_cast<float>(rasterSize) / font->PixelSize();  // > 1 only above the largest raster

    std::vector<Line> lines;
    auto blockHeight = [&](float scale, size_t n) {
        return (static_cast<float>(n - 1) * font->LineSkip() * _style.lineSpacing + font->Height()) * scale;
    };
    auto layoutAt = [&](int size) {
        // The product is already a float when it is divided, so nothing is truncated: size 20 from
        // a raster of 40 gives 0.5 when the other factors are 1.
        float scale = _unitsPerPixel * pxScale * size / rasterSize;
        Layout(chars, *font, scale, _box, lines);
        return scale;
    };
    float scale = 0;
    if (_style.bestFit && _box.width > 0 && _box.height > 0) {
        // Largest size that fits; the glyphs come from the one raster at maxSize, scaled down.
        int lo = std::max(1, std::min(_style.minSize, _style.maxSize)), hi = std::max(lo, _style.maxSize);
        // Each try lays the text out afresh, because the scale changes where lines wrap. The small
        // tolerance keeps rounding from rejecting an exact fit.
        auto fits = [&](int size) {
            float s = layoutAt(size);
            float widest = 0;
            for (auto& l : lines) widest = std::max(widest, l.width);
            return widest <= _box.width + 1e-3f && blockHeight(s, lines.size()) <= _box.height + 1e-3f;
        };
        // Binary search, taking it that sizes below a fitting one fit too: for 10..40 the first
        // try is 25, and if it fits the search goes on in 26..40. When no size fits, the lower
        // limit stays and the text overflows.
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        _usedSize = best;
        // The lines still hold the last size tried, which may have been one that did not fit, so
        // they are laid out again.
        scale = layoutAt(best);
    } else {
        _usedSize = _style.bestFit ? _style.maxSize : _style.fontSize;
        scale = layoutAt(_usedSize);
    }

    int anchor = static_cast<int>(_style.alignment);
    // The enum runs row by row, three to a row: MiddleRight is 5, so hx = 2 * 0.5 = 1 and vy = 1 *
    // 0.5 = 0.5. Reordering TextAnchor would break this.
    float hx = (anchor % 3) * 0.5f, vy = (anchor / 3) * 0.5f;
    float blockH = blockHeight(scale, lines.size());
    // With a box of zero height the free space is -blockH, so a middle anchor puts the top half a
    // block above the point.
    float top = _box.yMax() - (_box.height - blockH) * vy;
    float lineAdvance = font->LineSkip() * _style.lineSpacing * scale;
    float widest = 0;
    std::vector<Quad> glyphs, rings;
    // An outline as one ring picture per glyph, its offset in sixteenths of the glyphs' own pixels.
    auto sixteenths = [&](float d) { return static_cast<int>(std::lround(std::fabs(d) / scale * 16)); };
    // A distance of 1 at scale 0.5 is 2 glyph pixels, hence 32 sixteenths. The sign is dropped, as
    // an outline spreads both ways.
    const int rdx = sixteenths(_style.effectDistance.x), rdy = sixteenths(_style.effectDistance.y);
    const uint8_t inkAlpha = Color32::From(_style.effectColor).a;
    bool ringed = _style.effect == TextEffect::Outline && (rdx > 0 || rdy > 0) && scale > 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        widest = std::max(widest, line.width);
        float x = _box.x + (_box.width - line.width) * hx;
        float lineTop = top - static_cast<float>(li) * lineAdvance;
        // The pen counts unscaled font pixels, whereas line.width is already in local units; scale
        // is applied when a quad is placed.
        float pen = 0;
        char32_t prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            char32_t cp = chars[i].codepoint;
            if (prev) pen += font->Kerning(prev, cp);
            const Glyph& g = font->GetGlyph(cp);
            // A glyph without a page has no picture and only moves the pen.
            if (g.page >= 0) {
                const Texture* tex = font->Page(g.page);
                float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
                float w = g.w * scale, h = g.h * scale;
                float gx = x + (pen + g.offsetX) * scale, gtop = lineTop - g.offsetTop * scale;
                bool tagged = !(chars[i].color == untagged);
                glyphs.push_back({tex,
                                  {gx, gtop - h, w, h},
                                  g.x / tw,
                                  g.y / th,
                                  (g.x + g.w) / tw,
                                  (g.y + g.h) / th,
                                  chars[i].color,
                                  tagged ? Kind::Tagged : Kind::Plain});
                const Glyph* r = ringed ? &font->GetOutlineRing(cp, rdx, rdy, inkAlpha) : nullptr;
                // A ring as large as its glyph means that none was made. The flag then stays off
                // for the rest of the text, and the rings gathered so far are dropped below, so
                // one text never mixes both kinds of outline.
                ringed = r && !(r->w == g.w && r->h == g.h);  // no room for it: four copies after all
                if (ringed) {
                    const Texture* rt = font->Page(r->page);
                    const float rw = static_cast<float>(rt->Width()), rh = static_cast<float>(rt->Height());
                    const float rx = x + (pen + r->offsetX) * scale, rtop = lineTop - r->offsetTop * scale;
                    // Its opacity is in the picture; the colour's alpha only carries a tag's fade.
                    const Color& e = _style.effectColor;
                    rings.push_back({rt,
                                     {rx, rtop - r->h * scale, r->w * scale, r->h * scale},
                                     r->x / rw,
                                     r->y / rh,
                                     (r->x + r->w) / rw,
                                     (r->y + r->h) / rh,
                                     {e.r, e.g, e.b, tagged ? chars[i].color.a : 1.f},
                                     Kind::Effect});
                }
            }
            pen += g.advance;
            prev = cp;
        }
    }
    _lines = static_cast<int>(lines.size());
    _size = {widest, blockH};

    if (ringed) {
        _quads = std::move(rings);  // every outline before any glyph, as with the four copies
    } else if (_style.effect != TextEffect::None) {
        Vec2 d = _style.effectDistance;
        // A shadow uses just the first offset; an outline uses all four diagonal ones.
        Vec2 offsets[4] = {d, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
        int n = _style.effect == TextEffect::Shadow ? 1 : 4;
        for (int k = 0; k < n; ++k)
            for (const Quad& q : glyphs) {
                Quad e = q;
                e.rect.x += offsets[k].x;
                e.rect.y += offsets[k].y;
                // The effect fades with its tag: effect alpha 0.5 under a tag alpha of 0.5 gives
                // 0.25.
                e.color = {_style.effectColor.r, _style.effectColor.g, _style.effectColor.b,
                           _style.effectColor.a * (q.kind == Kind::Tagged ? q.color.a : 1.f)};
                e.kind = Kind::Effect;
                _quads.push_back(e);
            }
    }
    _quads.insert(_quads.end(), glyphs.begin(), glyphs.end());
}

void TextMesh::Draw(DrawContext& context, const Affine2& model, Color color) const {
    if (color.a <= 0) return;
    for (const Quad& q : _quads) {
        // Plain quads store only the sentinel colour, so it must be replaced whole; tagged and
        // effect quads keep their own colour and take just the alpha of the given one.
        Color c = q.kind == Kind::Plain ? color : Color{q.color.r, q.color.g, q.color.b, q.color.a * color.a};
        Vec2 corners[4];
        PlacedCorners(model, q.rect, corners);
        context.DrawQuad(q.texture, corners, q.u0, q.v0, q.u1, q.v1, c);
    }
}

}  // namespace qv
