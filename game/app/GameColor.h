#pragma once
// The fixed palette that tints balls by their hit points and colours bursts and fireworks.
#include "engine/core/Math.h"

#include <array>

namespace qv {

/// Ten opaque colours, each channel a 0..255 value divided by 255.
class GameColor {
public:
    static constexpr Color C1 = Color::Bytes(135, 225, 9);
    static constexpr Color C2 = Color::Bytes(9, 255, 169);
    static constexpr Color C3 = Color::Bytes(9, 254, 255);
    static constexpr Color C4 = Color::Bytes(9, 213, 255);
    static constexpr Color C5 = Color::Bytes(175, 163, 255);
    static constexpr Color C6 = Color::Bytes(9, 89, 255);
    static constexpr Color C7 = Color::Bytes(223, 63, 255);
    static constexpr Color C8 = Color::Bytes(255, 63, 219);
    static constexpr Color C9 = Color::Bytes(255, 63, 129);
    static constexpr Color C10 = Color::Bytes(255, 67, 63);

    /// C1 … C10 in that order (index 0 = C1).
    static constexpr std::array<Color, 10> GAME_COLOR = {C1, C2, C3, C4, C5, C6, C7, C8, C9, C10};
};

}  // namespace qv
