#pragma once
// A UI label: text laid out in the rectangle with the game's font, colour tags, alignment and best fit.
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace qv {

class Text : public Graphic {
public:
    Text() { SetRaycastTarget(false); }

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Font size in design units.
    int FontSize() const { return _style.fontSize; }
    void SetFontSize(int size) { _style.fontSize = size; }
    TextAnchor Alignment() const { return _style.alignment; }
    void SetAlignment(TextAnchor a) { _style.alignment = a; }
    bool RichText() const { return _style.richText; }
    void SetRichText(bool on) { _style.richText = on; }
    float LineSpacing() const { return _style.lineSpacing; }
    void SetLineSpacing(float s) { _style.lineSpacing = s; }
    /// Breaks lines to stay within the rectangle's width (on by default).
    bool Wrap() const { return _style.wrap; }
    void SetWrap(bool on) { _style.wrap = on; }
    /// Shrinks (or grows) the size within min..max so the text fits the rectangle.
    bool BestFit() const { return _style.bestFit; }
    void SetBestFit(bool on, int minSize = 10, int maxSize = 40);
    /// Shadow (offset copy) or outline (four offset copies) in a colour, distance in design units.
    void SetEffect(TextEffect effect, Color color = {0, 0, 0, 0.5f}, Vec2 distance = {1, -1});

    /// Size the text needs without wrapping or best fit (design units).
    Vec2 PreferredSize();
    /// Size of the text as it is drawn in its rectangle now: wrapped and best-fitted (design units).
    Vec2 LaidOutSize();
    const TextMesh& Mesh() const { return _mesh; }

    void DrawGraphic(DrawContext& context) override;

private:
    void Refresh();
    std::string _text;
    TextStyle _style{.fontSize = 14, .wrap = true};
    TextMesh _mesh;
    TextMesh _measure;
};

}  // namespace qv
