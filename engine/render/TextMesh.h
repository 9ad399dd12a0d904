#pragma once
// Lays text out into glyph quads (lines, alignment, wrapping, best fit, shadow/outline) and draws them.
#include "engine/core/Math.h"
#include "engine/render/DrawContext.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Font;

/// Where text sits in its box: vertical part (upper/middle/lower) and horizontal part (left/centre/right).
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

enum class TextEffect { None, Shadow, Outline };

/// How text is laid out; compared as a whole to tell whether a layout must be redone. The colour is not
/// part of it: it is given when drawing, so fading or tinting text costs no layout.
struct TextStyle {
    /// Font size in pixels of the text's space (design units for UI, font pixels for world text).
    int fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    /// Multiplies the font's line distance.
    float lineSpacing = 1;
    /// Breaks lines at spaces (or inside a word too long for a line) to stay within the box width.
    bool wrap = false;
    /// Picks the largest size in minSize..maxSize that fits the box (instead of fontSize).
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    TextEffect effect = TextEffect::None;
    Color effectColor{0, 0, 0, 0.5f};
    /// Offset of the shadow / thickness of the outline, in the text's units.
    Vec2 effectDistance{1, -1};
    bool operator==(const TextStyle&) const = default;
};

/// A laid-out piece of text. Rebuilds only when text, style or box change, so unchanged text costs nothing
/// and changed text costs a layout but no texture upload (glyphs come from the font's atlas).
class TextMesh {
public:
    /// Lays text out in box (local units); unitsPerPixel scales font pixels to local units. A box of zero
    /// width and height is a point: the text's anchor (alignment) sits on it.
    void Set(std::string_view text, const TextStyle& style, Rect box, float unitsPerPixel = 1);
    /// Draws the quads placed by model: untagged text in color, tagged text in its tag's colour (alpha
    /// multiplied by color's), the shadow/outline in the effect colour (alpha likewise).
    void Draw(DrawContext& context, const Affine2& model, Color color) const;

    /// Size of the laid-out block in local units (widest line × all lines).
    Vec2 Size() const { return _size; }
    /// Font size used (differs from the style's under best fit).
    int UsedFontSize() const { return _usedSize; }
    int LineCount() const { return _lines; }
    size_t QuadCount() const { return _quads.size(); }
    /// Forces the next Set to lay out again.
    void Invalidate() { _valid = false; }

private:
    enum class Kind : uint8_t { Plain, Tagged, Effect };
    struct Quad {
        const Texture* texture;
        Rect rect;
        float u0, v0, u1, v1;
        Color color;  // tag colour (Tagged) or effect colour (Effect)
        Kind kind;
    };
    struct Line {
        size_t begin, end;
        float width;
    };
    void Layout(const std::vector<struct StyledChar>& chars, Font& font, float scale, Rect box,
                std::vector<Line>& lines) const;
    void Build();

    std::string _text;
    TextStyle _style;
    Rect _box;
    float _unitsPerPixel = 1;
    bool _valid = false;
    std::vector<Quad> _quads;
    Vec2 _size{};
    int _usedSize = 0;
    int _lines = 0;
};

}  // namespace qv
