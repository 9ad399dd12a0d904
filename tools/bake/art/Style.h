#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "tools/bake/art/Canvas.h"
#include "tools/bake/art/Rgba.h"
#include "tools/bake/art/Sprite.h"

namespace qv::bake {

/// The shared look: one outline ink and one set of bright, friendly colours for everything.
namespace style {
inline constexpr Rgba INK = Rgba::Hex(0x2E2648);
inline constexpr Rgba SHADOW = Rgba{0.12, 0.06, 0.22, 0.35};
inline constexpr Rgba WHITE = Rgba{1, 1, 1, 1};
inline constexpr Rgba CREAM = Rgba::Hex(0xFFF6E6);
inline constexpr Rgba GOLD = Rgba::Hex(0xFFC93C);
inline constexpr Rgba GOLD_DARK = Rgba::Hex(0xE08A12);
inline constexpr Rgba GOLD_INK = Rgba::Hex(0x6B3A06);
inline constexpr Rgba RED = Rgba::Hex(0xFF5A5F);
inline constexpr Rgba ORANGE = Rgba::Hex(0xFF9F1C);
inline constexpr Rgba YELLOW = Rgba::Hex(0xFFD23F);
inline constexpr Rgba GREEN = Rgba::Hex(0x5CCB43);
inline constexpr Rgba TEAL = Rgba::Hex(0x2EC4B6);
inline constexpr Rgba BLUE = Rgba::Hex(0x3FA7F5);
inline constexpr Rgba PURPLE = Rgba::Hex(0x9B6BFF);
inline constexpr Rgba PINK = Rgba::Hex(0xFF6FB5);
inline constexpr Rgba GREY = Rgba::Hex(0xB9B6C8);
inline constexpr Rgba STEEL = Rgba::Hex(0x8C95AD);
}  // namespace style

/// A sprite of w × h pixels painted by `draw` onto a fresh transparent canvas.
inline Sprite Paint(std::string path, int w, int h, double ppu, const std::function<void(Canvas&)>& draw) {
    Sprite s;
    s.Path = std::move(path);
    s.Image = std::make_shared<Canvas>(w, h);
    s.Ppu = ppu;
    draw(*s.Image);
    return s;
}

}  // namespace qv::bake
