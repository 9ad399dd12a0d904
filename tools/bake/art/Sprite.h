#pragma once

#include <array>
#include <memory>
#include <string>

#include "tools/bake/art/Canvas.h"

namespace qv::bake {

/// One baked picture and the metadata the atlas file records for it.
struct Sprite {
    std::string Path;               ///< resource path, e.g. "Images/Gameplay/Ball/ball_1"
    std::shared_ptr<Canvas> Image;  ///< the pixels; shared so the contact sheet can draw them after packing
    double PivotX = 0.5;            ///< normalised, 0 = left
    double PivotY = 0.5;            ///< normalised, 0 = bottom
    double Ppu = 100.0;             ///< pixels per world unit
    std::array<int, 4> Border{0, 0, 0, 0};  ///< 9-slice borders in pixels: left, bottom, right, top
};

}  // namespace qv::bake
