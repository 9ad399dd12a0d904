/*
 * Traces one of eleven badge outlines onto a cairo context's current path and paints nothing, so
 * colour, fill rule and stroke stay with the caller. Offsets are multiples of r around (cx, cy),
 * which keeps a shape's proportions at any size. One switch picks the shape; its cases add curves
 * through cairo, pass corner points to the path helpers, or mix both. Cases that move the
 * transform restore it afterwards, and the path added so far survives that restore.
 */
#include "tools/bake/art/Emblems.h"

#include <cmath>
#include <vector>

#include "tools/bake/art/Draw.h"

namespace qv::bake {

void EmblemPath(cairo_t* cr, Emblem emblem, double cx, double cy, double r) {
    switch (emblem) {
        case Emblem::Star:
            // A star with one point up reaches r above its centre but only about 0.81r below it;
            // the 0.08r shift down evens that out.
            path::Star(cr, cx, cy + r * 0.08, 5, r, r * 0.45);
            break;
        case Emblem::Bolt:
            path::RoundPolygon(cr,
                               {{cx + r * 0.2, cy - r},
                                {cx - r * 0.6, cy + r * 0.15},
                                {cx - r * 0.02, cy + r * 0.15},
                                {cx - r * 0.25, cy + r},
                                {cx + r * 0.62, cy - r * 0.2},
                                {cx + r * 0.05, cy - r * 0.2}},
                               r * 0.08);
            break;
        case Emblem::Heart:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx, cy + r * 0.9);
            // The control points lie at 1.3r, but the curve itself swings out only to about 0.8r.
            // The next curve mirrors this one back to the bottom tip.
            cairo_curve_to(cr, cx - r * 1.3, cy, cx - r * 0.8, cy - r * 1.1, cx, cy - r * 0.45);
            cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.1, cx + r * 1.3, cy, cx, cy + r * 0.9);
            cairo_close_path(cr);
            break;
        case Emblem::Diamond:
            path::RoundPolygon(cr,
                               {{cx - r, cy - r * 0.3},
                                {cx - r * 0.5, cy - r * 0.85},
                                {cx + r * 0.5, cy - r * 0.85},
                                {cx + r, cy - r * 0.3},
                                {cx, cy + r}},
                               r * 0.1);
            break;
        case Emblem::Flower:
            for (int i = 0; i < 5; ++i) {
                const double a = -M_PI / 2 + i * 2 * M_PI / 5;
                // Petals reach 0.55r + 0.42r = 0.97r. Neighbours overlap, yet none covers the
                // centre, where an opening of at least 0.13r radius stays.
                path::Circle(cr, cx + std::cos(a) * r * 0.55, cy + std::sin(a) * r * 0.55, r * 0.42);
            }
            break;
        case Emblem::Gear: {
            std::vector<Point> pts;
            for (int i = 0; i < 16; ++i) {
                // Even steps give the eight teeth at r, odd steps the gaps at 0.74r. Each adds two
                // corners 0.12 rad either side of its angle, which makes flat tops and floors.
                const double a0 = i * M_PI / 8, rr = (i % 2 == 0) ? r : r * 0.74;
                pts.emplace_back(cx + rr * std::cos(a0 - 0.12), cy + rr * std::sin(a0 - 0.12));
                pts.emplace_back(cx + rr * std::cos(a0 + 0.12), cy + rr * std::sin(a0 + 0.12));
            }
            path::RoundPolygon(cr, pts, r * 0.06);
            cairo_new_sub_path(cr);
            // The hole runs against the direction of the corner points. Without the new sub-path,
            // cairo would draw a line from the last point to the arc's start.
            cairo_arc_negative(cr, cx, cy, r * 0.32, 2 * M_PI, 0);
            break;
        }
        case Emblem::Swirl:
            path::Circle(cr, cx, cy, r);
            break;
        case Emblem::Atom:
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, i * M_PI / 3);
                // Squashing happens before the rotation, so each ring is a tilted ellipse. Its
                // band is 0.3r wide at the long ends and 0.114r at the flat sides.
                cairo_scale(cr, 1.0, 0.38);
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                cairo_arc_negative(cr, 0, 0, r * 0.7, 2 * M_PI, 0);
                cairo_restore(cr);
            }
            path::Circle(cr, cx, cy, r * 0.25);
            break;
        case Emblem::Hex: {
            std::vector<Point> pts;
            for (int i = 0; i < 6; ++i) {
                // Starting at 30 degrees puts corners at the top and bottom and upright sides at
                // 0.87r.
                const double a = M_PI / 6 + i * M_PI / 3;
                pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
            }
            path::RoundPolygon(cr, pts, r * 0.15);
            break;
        }
        case Emblem::Flame:
            // Three tongues: a tall one in the middle, shorter ones either side.
            cairo_new_sub_path(cr);
            cairo_move_to(cr, cx, cy + r);
            cairo_curve_to(cr, cx - r * 0.75, cy + r, cx - r * 0.9, cy + r * 0.25, cx - r * 0.6,
                           cy - r * 0.5);
            cairo_curve_to(cr, cx - r * 0.48, cy - r * 0.12, cx - r * 0.32, cy - r * 0.08, cx - r * 0.22,
                           cy - r * 0.2);
            cairo_curve_to(cr, cx - r * 0.24, cy - r * 0.6, cx - r * 0.05, cy - r * 0.82, cx + r * 0.06,
                           cy - r);
            cairo_curve_to(cr, cx + r * 0.14, cy - r * 0.62, cx + r * 0.24, cy - r * 0.46, cx + r * 0.3,
                           cy - r * 0.3);
            cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.42, cx + r * 0.5, cy - r * 0.56, cx + r * 0.56,
                           cy - r * 0.72);
            cairo_curve_to(cr, cx + r * 0.98, cy - r * 0.1, cx + r * 0.8, cy + r, cx, cy + r);
            cairo_close_path(cr);
            break;
        case Emblem::Snow:
            for (int i = 0; i < 6; ++i) {
                cairo_save(cr);
                cairo_translate(cr, cx, cy);
                cairo_rotate(cr, i * M_PI / 3);
                path::RoundRect(cr, -r * 0.12, -r, r * 0.24, r, r * 0.1);
                path::RoundPolygon(cr,
                                   {{0, -r * 0.78},
                                    {-r * 0.36, -r * 0.5},
                                    {-r * 0.3, -r * 0.42},
                                    {0, -r * 0.6},
                                    {r * 0.3, -r * 0.42},
                                    {r * 0.36, -r * 0.5}},
                                   r * 0.04);
                cairo_restore(cr);
            }
            break;
    }
}

}  // namespace qv::bake
