#pragma once

#include <cairo.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tools/bake/art/Rgba.h"

namespace qv::bake {

/// Builds a path on the context (user coordinates); the helpers below fill, stroke or shadow it.
using PathFn = std::function<void(cairo_t*)>;

/// A colour stop of a gradient.
struct Stop {
    double Offset = 0.0;
    Rgba Color;
};

/// A 2D point in the user coordinates of a context.
using Point = std::pair<double, double>;

namespace path {
/// Rounded rectangle; r is clamped to half the shorter side.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
/// Star of `points` tips, first tip at `rotationDeg` (−90 points up in a y-down space).
void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner,
          double rotationDeg = -90.0);
/// Closed polygon whose corners are rounded with radius r (clamped per corner).
void RoundPolygon(cairo_t* cr, const std::vector<Point>& points, double r);
/// Vertical capsule (stadium) centred on (cx, cy).
void Capsule(cairo_t* cr, double cx, double cy, double w, double h);
}  // namespace path

void SetColor(cairo_t* cr, const Rgba& c);
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void SetRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops);

/// Fills the path with a solid colour.
void Fill(cairo_t* cr, const PathFn& shape, const Rgba& c);
/// Strokes the path (round joins and caps).
void Stroke(cairo_t* cr, const PathFn& shape, const Rgba& c, double width);
/// The path's fill extents in user coordinates: x0, y0, x1, y1.
std::vector<double> Extents(cairo_t* cr, const PathFn& shape);

/// Paints a blurred silhouette of the path onto the context's target, offset by (dx, dy) device pixels;
/// `blur` is in device pixels. Used for drop shadows and glows.
void Shadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, const Rgba& c);

/// The game's sticker look: soft drop shadow, vertical shading, top gloss and a bold outline.
struct StickerStyle {
    Rgba Base;
    Rgba Outline = Rgba::Hex(0x2E2648);
    double OutlineWidth = 0.0;  ///< user units; 0 = none
    double Light = 0.25;        ///< how much lighter the top is than Base
    double Dark = 0.22;         ///< how much darker the bottom is than Base
    double Gloss = 0.35;        ///< alpha of the top highlight; 0 = none
    double ShadowBlur = 0.0;    ///< device pixels; 0 = no shadow
    double ShadowDy = 0.0;      ///< device pixels
    Rgba ShadowColor = Rgba{0.1, 0.05, 0.2, 0.35};
};
void Sticker(cairo_t* cr, const PathFn& shape, const StickerStyle& style);

/// A top highlight clipped to the path: an ellipse over the upper part, fading downwards.
void Gloss(cairo_t* cr, const PathFn& shape, double alpha, double heightFraction = 0.48);

/// Text drawn with DejaVu Sans Bold, centred on (cx, cy) unless `anchorX` says otherwise (0 left, 0.5 centre,
/// 1 right); the outline is drawn under the fill.
struct TextStyle {
    double Size = 24.0;
    Rgba Fill = Rgba{1, 1, 1, 1};
    Rgba Outline = Rgba::Hex(0x2E2648);
    double OutlineWidth = 0.0;
    double ShadowDy = 0.0;
    Rgba ShadowColor = Rgba{0, 0, 0, 0.35};
    double AnchorX = 0.5;
    bool Bold = true;
};
void Text(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style);
/// Advance width of the text at the style's size.
double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style);

}  // namespace qv::bake
