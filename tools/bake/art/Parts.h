#pragma once

#include <functional>
#include <string>

#include "tools/bake/art/ArtBook.h"
#include "tools/bake/art/Draw.h"

namespace qv::bake {

/// A skeleton attachment's picture: its sprite path and its size in world units.
struct Part {
    std::string Sprite;
    double W = 0.0;
    double H = 0.0;
};

/// Bakes a skeleton part of w × h world units at `ppu` pixels per unit into `atlas`. `draw` paints in world
/// units with the origin at the part's centre and y pointing down (the usual drawing orientation).
Part AddPart(ArtBook& book, const std::string& atlas, const std::string& path, double w, double h, double ppu,
             const std::function<void(cairo_t*)>& draw);

/// Cylinder shading across [x0, x1]: dark edges, a highlight left of the middle.
void SetCylinder(cairo_t* cr, double x0, double x1, const Rgba& base);

}  // namespace qv::bake
