#pragma once

#include <cairo.h>

#include <vector>

#include "tools/bake/art/Draw.h"
#include "tools/bake/art/Rng.h"

namespace qv::bake::scenery {

/// A circle of a blob (cx, cy, r).
struct Puff {
    double X, Y, R;
};

/// Fills the union of circles with a vertical gradient and gives it a single outer outline.
void Blob(cairo_t* cr, const std::vector<Puff>& puffs, const Rgba& top, const Rgba& bottom,
          const Rgba& outline, double outlineWidth);
/// A fluffy cloud centred at (x, y), `s` wide roughly 200·s px, with a shaded underside.
void Cloud(cairo_t* cr, double x, double y, double s, const Rgba& color, const Rgba& shade,
           double alpha = 1.0);
/// A sun with a soft halo and gentle rays.
void Sun(cairo_t* cr, double x, double y, double r, const Rgba& color, const Rgba& halo);
/// A crescent-lit moon with craters and a glow.
void Moon(cairo_t* cr, double x, double y, double r);
/// Dots and four-point twinkles spread over [0, w] × [y0, y1].
void Stars(cairo_t* cr, Rng& rng, int count, double w, double y0, double y1);
/// Rolling hills: a smooth ridge around baseY (waves over the width), filled down to `bottom`.
void Hills(cairo_t* cr, double w, double baseY, double bottom, double amplitude, double waves, double phase,
           const Rgba& top, const Rgba& low, const Rgba& rim);
/// Pointed mountains with snow caps of colour `snow` (alpha 0: none); peaks are (x, y) pairs of summits.
void Mountains(cairo_t* cr, const std::vector<Point>& peaks, double baseY, const Rgba& lit, const Rgba& shade,
               const Rgba& outline, const Rgba& snow);
/// A round leafy tree standing on groundY, about 120·s px tall.
void RoundTree(cairo_t* cr, double x, double groundY, double s, const Rgba& leaf, const Rgba& trunk);
/// A pine of three tiers standing on groundY, about 170·s px tall; `snow` adds white caps.
void Pine(cairo_t* cr, double x, double groundY, double s, const Rgba& needles, const Rgba& outline,
          bool snow);

/// The ground strip from `top` to the bottom edge: a rounded edge band over a deeper fill, with pebbles.
struct GroundLook {
    Rgba Edge;       ///< the top band (grass, frosting, snow …)
    Rgba EdgeShade;  ///< its darker lower rim
    Rgba Fill;       ///< the soil below
    Rgba FillShade;  ///< stripes and pebbles in the soil
    Rgba Outline;
    double Scallop = 1.0;  ///< 0 flat, 1 rounded scallops along the edge
};
void Ground(cairo_t* cr, Rng& rng, double w, double h, double top, const GroundLook& look);

}  // namespace qv::bake::scenery
