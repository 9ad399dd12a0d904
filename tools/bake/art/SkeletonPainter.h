#pragma once

#include <cairo.h>

#include <functional>
#include <optional>
#include <string>

#include "tools/bake/art/SkeletonBuilder.h"

namespace qv::bake {

/// Where a sprite's pixels are: a surface (not owned) and the rectangle of the sprite inside it.
struct SpritePixels {
    cairo_surface_t* Surface = nullptr;
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;
};

/// Finds a sprite's pixels by resource path; nullopt when there is no such sprite.
using PixelLookup = std::function<std::optional<SpritePixels>(const std::string& path)>;

/// Paints a skeleton document by composing its attachments with the bone transforms: the skeleton origin
/// lands on (ox, oy) of the context, `scale` pixels per unit, y up. Without an animation name the setup pose
/// is drawn; with one, the pose at `time` seconds (keys relative to the setup pose, as the runtime reads
/// them). Slot alpha is honoured. Throws std::runtime_error when an attachment's sprite cannot be found.
void PaintSkeleton(cairo_t* cr, const Json& doc, const PixelLookup& lookup, double ox, double oy,
                   double scale, const std::string& animation = "", double time = 0.0);

/// Paints a sprite's pixels stretched over the user rectangle (x, y, w, h), y down.
void PaintPixels(cairo_t* cr, const SpritePixels& px, double x, double y, double w, double h,
                 double alpha = 1.0);

}  // namespace qv::bake
