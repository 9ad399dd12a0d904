#pragma once

#include <cairo.h>

namespace qv::bake {

/// Small badge shapes shared by cannon bodies, coins and icons.
enum class Emblem { Star, Bolt, Heart, Diamond, Flower, Gear, Swirl, Atom, Hex, Flame, Snow };

/// Adds the emblem's path centred on (cx, cy), about 2r across (y down).
void EmblemPath(cairo_t* cr, Emblem emblem, double cx, double cy, double r);

}  // namespace qv::bake
