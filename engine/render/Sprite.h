#pragma once
// A named rectangle of an atlas texture, and the look-up by resource path.
#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace qv {

class Texture;

/// One sprite of a baked atlas. Owned by the engine's SpriteLibrary; pointers stay valid while the engine
/// lives.
struct Sprite {
    /// Resource path as baked (e.g. "Images/Gameplay/Ball/ball_1").
    std::string path;
    /// The atlas page; never null (the placeholder has its own texture).
    const Texture* texture = nullptr;
    /// Pixel rectangle in the texture, origin at the texture's top-left corner.
    int x = 0, y = 0, w = 0, h = 0;
    /// Normalised pivot, (0,0) = lower-left corner of the sprite.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    /// 9-slice borders in pixels: left, bottom, right, top (all 0 when not sliced).
    float border[4] = {0, 0, 0, 0};
    /// True for the magenta checker drawn in place of a sprite that is missing.
    bool placeholder = false;

    /// Size in world units (w/ppu × h/ppu).
    Vec2 Size() const { return {w / pixelsPerUnit, h / pixelsPerUnit}; }
    /// Rectangle in world units around the pivot (what a SpriteRenderer covers at scale 1).
    Rect LocalBounds() const {
        Vec2 s = Size();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    /// Texture coordinates of the sprite's corners, 0..1, v grows downwards (top-left u0,v0).
    float U0() const;
    float V0() const;
    float U1() const;
    float V1() const;
};

/// Sprite look-up in the current engine's atlases (loaded from <asset root>/atlases on first use).
struct Sprites {
    /// The sprite at a resource path (case-insensitive); never null: a missing one gives the placeholder
    /// and one developer-log line.
    static const Sprite* Load(std::string_view path);
    /// The sprite at a resource path, or null when there is none (no log line).
    static const Sprite* Find(std::string_view path);
    /// The visible stand-in for missing sprites.
    static const Sprite* Placeholder();
};

}  // namespace qv
