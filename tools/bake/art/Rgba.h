#pragma once

#include <cstdint>
#include <string>

namespace qv::bake {

/// A colour with straight-alpha channels in 0..1.
struct Rgba {
    double R = 1.0;
    double G = 1.0;
    double B = 1.0;
    double A = 1.0;

    /// Colour from a 0xRRGGBB literal and an alpha in 0..1.
    static constexpr Rgba Hex(std::uint32_t rgb, double alpha = 1.0) {
        return Rgba{((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }

    /// Linear blend towards `other` by t in 0..1 (alpha blends too).
    constexpr Rgba Mix(const Rgba& other, double t) const {
        return Rgba{R + (other.R - R) * t, G + (other.G - G) * t, B + (other.B - B) * t,
                    A + (other.A - A) * t};
    }
    /// Towards white by t, alpha kept.
    constexpr Rgba Lighter(double t) const { return Mix(Rgba{1.0, 1.0, 1.0, A}, t); }
    /// Towards black by t, alpha kept.
    constexpr Rgba Darker(double t) const { return Mix(Rgba{0.0, 0.0, 0.0, A}, t); }
    /// Same colour with another alpha.
    constexpr Rgba WithAlpha(double alpha) const { return Rgba{R, G, B, alpha}; }
    /// Component-wise product, as a tint multiplies a sprite.
    constexpr Rgba Times(const Rgba& o) const { return Rgba{R * o.R, G * o.G, B * o.B, A * o.A}; }

    /// "RRGGBBAA", the colour notation of skeleton files.
    std::string ToHex() const;
};

}  // namespace qv::bake
