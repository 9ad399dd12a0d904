#pragma once
// A sprite in the world: tinted, flipped, sorted; drawn at its native size, or sliced/tiled over a size.
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

#include <string_view>

namespace qv {

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public WorldRenderer {
public:
    /// The sprite drawn; null draws nothing.
    const Sprite* GetSprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    /// Looks the sprite up by resource path (placeholder when missing).
    void SetSprite(std::string_view path) { _sprite = Sprites::Load(path); }

    /// Multiplies the sprite's pixels (alpha included).
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool FlipX() const { return _flipX; }
    void SetFlipX(bool f) { _flipX = f; }
    bool FlipY() const { return _flipY; }
    void SetFlipY(bool f) { _flipY = f; }

    SpriteDrawMode DrawMode() const { return _mode; }
    void SetDrawMode(SpriteDrawMode mode) { _mode = mode; }
    /// Size in local units used by the sliced and tiled modes (the sprite's own size until set).
    Vec2 Size() const;
    void SetSize(Vec2 size) {
        _size = size;
        _sizeSet = true;
    }

    /// Local rectangle covered (pivot-relative, units, before the transform).
    Rect LocalBounds() const;
    /// Axis-aligned world rectangle covered.
    Rect Bounds() const;

    void Draw(DrawContext& context) override;

private:
    const Sprite* _sprite = nullptr;
    Color _color{1, 1, 1, 1};
    bool _flipX = false, _flipY = false;
    SpriteDrawMode _mode = SpriteDrawMode::Simple;
    Vec2 _size{};
    bool _sizeSet = false;
};

}  // namespace qv
