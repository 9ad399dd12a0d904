/*
 * Draws a sprite, or a flat colour when there is none, over the object's rectangle, and can size
 * that rectangle to the sprite. DrawGraphic takes the rectangle in local space and the
 * local-to-world matrix, then branches on the image type to pick the draw call. Aspect fit and
 * partial fill alter a local copy of the rectangle, so the RectTransform itself keeps its size.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/render/Corners.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace qv {

namespace {
// Design units per sprite pixel: a sprite baked at 100 pixels per unit shows one pixel per unit.
float UnitsPerPixel(const Sprite* s) { return s && s->pixelsPerUnit > 0 ? 100.f / s->pixelsPerUnit : 1.f; }
}  // namespace

void Image::SetNativeSize() {
    const Sprite* s = ActiveSprite();
    RectTransform* r = GetRectTransform();
    if (!s || !r) return;
    float k = UnitsPerPixel(s);
    // A sprite 64 pixels wide at 200 pixels per unit has k = 0.5 and becomes 32 units wide.
    r->SetSize({s->w * k, s->h * k});
}

void Image::DrawGraphic(DrawContext& context) {
    RectTransform* rt = GetRectTransform();
    if (!rt) return;
    Color color = DrawColor();
    if (color.a <= 0) return;
    Rect r = rt->GetRect();
    const Affine2& model = GetTransform()->LocalToWorld();
    const Sprite* s = ActiveSprite();
    // With no sprite the image type is not looked at, so the fill amount has no effect here.
    if (!s) {
        Vec2 c[4];
        PlacedCorners(model, r, c);
        context.DrawQuad(nullptr, c, 0, 0, 1, 1, color);
        return;
    }
    switch (_type) {
        case ImageType::Simple:
            if (_preserveAspect && s->w > 0 && s->h > 0 && r.width > 0 && r.height > 0) {
                float aspect = static_cast<float>(s->w) / s->h;
                if (r.width / r.height > aspect) {
                    float w = r.height * aspect;
                    // The pivot splits the spare width: a square sprite in a 200 × 100 rectangle
                    // with pivot 0.5 gets w = 100 and moves right by 50.
                    r.x += (r.width - w) * rt->Pivot().x;
                    r.width = w;
                } else {
                    float h = r.width / aspect;
                    r.y += (r.height - h) * rt->Pivot().y;
                    r.height = h;
                }
            }
            context.DrawSprite(s, model, r, color);
            break;
        case ImageType::Sliced:
            context.DrawSliced(s, model, r, UnitsPerPixel(s), color);
            break;
        case ImageType::Filled: {
            if (_fillAmount <= 0) break;
            float u0 = s->U0(), u1 = s->U1(), v0 = s->V0(), v1 = s->V1();
            if (_fillMethod == FillMethod::Horizontal) {
                float w = r.width * _fillAmount;
                if (_fillOrigin == 0) {
                    // The quad and its texture range shrink by the same fraction, so the picture
                    // is cut off, not squeezed.
                    u1 = u0 + (u1 - u0) * _fillAmount;
                } else {
                    // Must come before r.width changes, because xMax depends on it.
                    r.x = r.xMax() - w;
                    u0 = u1 - (u1 - u0) * _fillAmount;
                }
                r.width = w;
            } else {
                float h = r.height * _fillAmount;
                if (_fillOrigin == 0) {  // from the bottom: the texture's lower rows (v grows downwards)
                    v0 = v1 - (v1 - v0) * _fillAmount;
                } else {
                    r.y = r.yMax() - h;
                    v1 = v0 + (v1 - v0) * _fillAmount;
                }
                r.height = h;
            }
            Vec2 c[4];
            PlacedCorners(model, r, c);
            context.DrawQuad(s->texture, c, u0, v0, u1, v1, color);
            break;
        }
    }
}

}  // namespace qv
