#pragma once
// Text in the world (the number on a ball): glyph quads from the font atlas, placed by the transform.
#include "engine/render/TextMesh.h"
#include "engine/render/WorldRenderer.h"

#include <string>

namespace qv {

class TextRenderer : public WorldRenderer {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Raster size of the font in pixels (sharpness); the world size comes from CharacterSize.
    int FontSize() const { return _style.fontSize; }
    void SetFontSize(int px) { _style.fontSize = px; }
    /// World height, in units, of one line of text at this object's scale 1.
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float units) { _characterSize = units; }
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    /// Which point of the text block sits on the object's position, and how lines align to each other.
    TextAnchor Alignment() const { return _style.alignment; }
    void SetAlignment(TextAnchor a) { _style.alignment = a; }
    void SetLineSpacing(float s) { _style.lineSpacing = s; }
    void SetRichText(bool rich) { _style.richText = rich; }
    void SetEffect(TextEffect effect, Color color, Vec2 distanceUnits);

    /// Size of the laid-out text in local units (before the transform's scale).
    Vec2 Size();
    const TextMesh& Mesh() const { return _mesh; }

    void Draw(DrawContext& context) override;

private:
    void Refresh();
    std::string _text;
    TextStyle _style{.fontSize = 48, .alignment = TextAnchor::MiddleCenter};
    Color _color{1, 1, 1, 1};
    float _characterSize = 0.5f;
    Vec2 _effectUnits{};
    TextMesh _mesh;
};

}  // namespace qv
