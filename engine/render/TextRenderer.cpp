/*
 * Keeps the text settings and brings the mesh up to date only when it is measured or drawn. The
 * setters just store values, so both Size and Draw go through Refresh first, and TextMesh skips
 * the layout if nothing changed.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/FontCache.h"

namespace qv {

void TextRenderer::SetEffect(TextEffect effect, Color color, Vec2 distanceUnits) {
    _style.effect = effect;
    _style.effectColor = color;
    _effectUnits = distanceUnits;
}

void TextRenderer::Refresh() {
    FontCache* cache = FontCache::Current();
    // A character size of 0.5 with a font height of 50 gives 0.01 units per pixel; without a font
    // the scale is 0.
    Font* font = cache ? cache->Get(_style.fontSize) : nullptr;
    // One line's height (font height) is CharacterSize units.
    float unitsPerPixel = font && font->Height() > 0 ? _characterSize / font->Height() : 0.f;
    TextStyle style = _style;
    style.effectDistance = _effectUnits;
    _mesh.Set(_text, style, {}, unitsPerPixel);
}

Vec2 TextRenderer::Size() {
    Refresh();
    return _mesh.Size();
}

void TextRenderer::Draw(DrawContext& context) {
    if (_text.empty() || _color.a <= 0) return;
    Refresh();
    _mesh.Draw(context, GetTransform()->LocalToWorld(), _color);
}

}  // namespace qv
