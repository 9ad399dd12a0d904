/*
 * Writes a colour as eight hex digits.
 */
#include "tools/bake/art/Rgba.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv::bake {

std::string Rgba::ToHex() const {
    // Clamping keeps each channel to two digits, so text always fits; 1.2 becomes 255, or FF.
    auto byte = [](double v) { return static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255.0)); };
    char text[9];
    std::snprintf(text, sizeof text, "%02X%02X%02X%02X", byte(R), byte(G), byte(B), byte(A));
    return text;
}

}  // namespace qv::bake
