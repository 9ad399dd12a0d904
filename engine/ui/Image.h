#pragma once
// A UI picture: a sprite (or flat colour) over the rectangle, simple, 9-sliced or filled (bars).
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string_view>

namespace qv {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
public:
    /// The sprite drawn; null draws the colour over the whole rectangle.
    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* s) { _sprite = s; }
    /// Looks the sprite up by resource path (placeholder when missing).
    void SetSprite(std::string_view path) { _sprite = Sprites::Load(path); }
    /// Shown instead of the sprite while set (button sprite swap); null shows the sprite.
    void SetOverrideSprite(const Sprite* s) { _override = s; }
    const Sprite* ActiveSprite() const { return _override ? _override : _sprite; }

    ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    /// Simple images keep the sprite's aspect inside the rectangle.
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    /// 0 fills from the left (or bottom), 1 from the right (or top).
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    /// Part shown of a filled image, 0..1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f) { _fillAmount = Clamp01(f); }

    /// Sizes the rectangle to the sprite's pixels (one pixel = one design unit at 100 pixels per unit).
    void SetNativeSize();

    void DrawGraphic(DrawContext& context) override;

private:
    const Sprite* _sprite = nullptr;
    const Sprite* _override = nullptr;
    ImageType _type = ImageType::Simple;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
};

}  // namespace qv
