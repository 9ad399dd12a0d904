/*
 * Lays text out on demand: setters only store the text and style, and Refresh passes both with the
 * current rectangle to the mesh before drawing or measuring.
 */
#include "engine/ui/Text.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void Text::SetBestFit(bool on, int minSize, int maxSize) {
    _style.bestFit = on;
    _style.minSize = minSize;
    _style.maxSize = maxSize;
}

void Text::SetEffect(TextEffect effect, Color color, Vec2 distance) {
    _style.effect = effect;
    _style.effectColor = color;
    _style.effectDistance = distance;
}

void Text::Refresh() {
    RectTransform* rt = GetRectTransform();
    _mesh.Set(_text, _style, rt ? rt->GetRect() : Rect{});
}

Vec2 Text::PreferredSize() {
    // Works on a copy of the style and a second mesh, leaving the drawn layout untouched.
    TextStyle s = _style;
    s.wrap = false;
    s.bestFit = false;
    _measure.Set(_text, s, {});
    return _measure.Size();
}

Vec2 Text::LaidOutSize() {
    Refresh();
    return _mesh.Size();
}

void Text::DrawGraphic(DrawContext& context) {
    if (_text.empty()) return;
    Color color = DrawColor();
    // A fully transparent label skips the layout too.
    if (color.a <= 0) return;
    Refresh();
    _mesh.Draw(context, GetTransform()->LocalToWorld(), color);
}

}  // namespace qv
