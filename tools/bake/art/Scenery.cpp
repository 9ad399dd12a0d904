/*
 * Paints outdoor backdrop pieces straight onto a cairo context: sky objects, ridges, trees and a
 * ground strip. Each piece is layered back to front, so later fills hide the seams of earlier ones
 * and outlines mostly come last. Blob merges circles into one silhouette and serves both Cloud and
 * RoundTree. Stars and Ground take their scatter from the caller's Rng, so the number and order of
 * draws shape the picture and whatever uses the same generator afterwards.
 */
#include "tools/bake/art/Scenery.h"

#include <cmath>

namespace qv::bake::scenery {

void Blob(cairo_t* cr, const std::vector<Puff>& puffs, const Rgba& top, const Rgba& bottom,
          const Rgba& outline, double outlineWidth) {
    // The vertical extent of the puffs fixes the gradient, so `top` falls on the highest edge and
    // `bottom` on the lowest. With no puffs the start values remain, but both paths are empty and
    // nothing is painted.
    double y0 = 1e9, y1 = -1e9;
    for (const Puff& p : puffs) y0 = std::min(y0, p.Y - p.R), y1 = std::max(y1, p.Y + p.R);
    if (outlineWidth > 0) {
        // Stroking every circle at twice the width, then filling over it, leaves one clean outer outline.
        cairo_new_path(cr);
        for (const Puff& p : puffs) path::Circle(cr, p.X, p.Y, p.R);
        SetColor(cr, outline);
        // A stroke lies half on each side of its path: for outlineWidth 3 the line is 6 wide, 3 of
        // it outside the circle. The fill below covers the inner 3 together with the arcs inside
        // the union, provided its colours are opaque.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (const Puff& p : puffs) path::Circle(cr, p.X, p.Y, p.R);
    SetLinear(cr, 0, y0, 0, y1, {{0.0, top}, {1.0, bottom}});
    cairo_fill(cr);
}

// The small puffs share a bottom at y + 40·s, since offset plus radius is 18 + 22, 22 + 18, 20 +
// 20 or 24 + 16. The big ones end higher, at 34·s or less, so they never break the base line. Keep
// that sum when moving a small puff.
void Cloud(cairo_t* cr, double x, double y, double s, const Rgba& color, const Rgba& shade, double alpha) {
    // A crown of big puffs over a row of small ones whose bottoms line up: a flat, scalloped base.
    const std::vector<Puff> puffs = {
        {x - 34 * s, y - 6 * s, 38 * s},  {x + 18 * s, y - 20 * s, 46 * s}, {x + 62 * s, y + 4 * s, 30 * s},
        {x - 80 * s, y + 18 * s, 22 * s}, {x - 48 * s, y + 22 * s, 18 * s}, {x - 16 * s, y + 20 * s, 20 * s},
        {x + 18 * s, y + 20 * s, 20 * s}, {x + 52 * s, y + 22 * s, 18 * s}, {x + 84 * s, y + 24 * s, 16 * s}};
    // The cloud is drawn into a group first and faded as one picture. Applying alpha to the
    // separate steps would let the inner outline arcs show through the fill.
    cairo_push_group(cr);
    Blob(cr, puffs, color, shade, shade.Darker(0.1), 3 * s);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void Sun(cairo_t* cr, double x, double y, double r, const Rgba& color, const Rgba& halo) {
    cairo_new_path(cr);
    path::Circle(cr, x, y, r * 3.2);
    // The halo gradient starts at 0.8·r, inside the disc painted later, so no gap opens at the
    // rim. It reaches zero alpha at the circle's own edge, which hides that edge.
    SetRadial(cr, x, y, r * 0.8, x, y, r * 3.2, {{0.0, halo}, {1.0, halo.WithAlpha(0.0)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    for (int i = 0; i < 12; ++i) {
        // The rotation accumulates: twelve steps of 30 degrees make a full turn around the sun's
        // centre, and the restore after the loop undoes both it and the translation.
        cairo_rotate(cr, M_PI / 6);
        cairo_new_path(cr);
        // Rays run from 1.15·r to 1.75·r, leaving a narrow ring of halo between them and the disc.
        cairo_move_to(cr, -r * 0.16, r * 1.15);
        cairo_line_to(cr, r * 0.16, r * 1.15);
        cairo_line_to(cr, 0, r * 1.75);
        cairo_close_path(cr);
        SetColor(cr, color.Lighter(0.55).WithAlpha(0.55));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    PathFn disc = [=](cairo_t* k) { path::Circle(k, x, y, r); };
    cairo_new_path(cr);
    disc(cr);
    // The inner circle is shifted up and left to place the highlight there. It still lies wholly
    // inside the outer one (0.42·r + 0.1·r is below r), so the gradient covers the whole disc.
    SetRadial(cr, x - r * 0.3, y - r * 0.3, r * 0.1, x, y, r, {{0.0, color.Lighter(0.6)}, {1.0, color}});
    cairo_fill(cr);
    Stroke(cr, disc, color.Darker(0.12), r * 0.06);
}

void Moon(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    path::Circle(cr, x, y, r * 3.0);
    // Both stops have the same colour and differ only in alpha, so the glow fades out without
    // changing hue.
    SetRadial(cr, x, y, r * 0.9, x, y, r * 3.0,
              {{0.0, Rgba{1, 0.97, 0.8, 0.35}}, {1.0, Rgba{1, 0.97, 0.8, 0}}});
    cairo_fill(cr);
    PathFn disc = [=](cairo_t* k) { path::Circle(k, x, y, r); };
    cairo_new_path(cr);
    disc(cr);
    SetRadial(cr, x - r * 0.3, y - r * 0.35, r * 0.1, x, y, r,
              {{0.0, Rgba::Hex(0xFFFBE6)}, {1.0, Rgba::Hex(0xF6E3A6)}});
    cairo_fill(cr);
    // Each row is an x offset, a y offset and a radius, all as fractions of r. Offset distance
    // plus radius stays under 0.6, so every crater lies well inside the disc.
    const double craters[][3] = {
        {0.3, -0.2, 0.18}, {-0.25, 0.3, 0.14}, {0.1, 0.45, 0.09}, {-0.35, -0.3, 0.08}};
    for (const auto& c : craters) {
        Fill(
            cr, [&](cairo_t* k) { path::Circle(k, x + c[0] * r, y + c[1] * r, c[2] * r); },
            Rgba::Hex(0xE8CF86, 0.7));
    }
    Stroke(cr, disc, Rgba::Hex(0xE2C56E), r * 0.05);
}

void Stars(cairo_t* cr, Rng& rng, int count, double w, double y0, double y1) {
    for (int i = 0; i < count; ++i) {
        // Positions are spread evenly; the thinning comes from opacity, which falls from full at
        // y0 through 0.65 halfway to 0.3 at y1. y1 must differ from y0, because the fade divides
        // by their distance.
        const double x = rng.Range(0, w), y = rng.Range(y0, y1);
        // Fewer stars lower down, where the sky brightens towards the horizon.
        const double fade = 1.0 - 0.7 * (y - y0) / (y1 - y0);
        // About 12 in 100 stars become twinkles. A twinkle uses four random values and a dot five,
        // so changing this threshold also moves the stars that follow.
        const double kind = rng.Range(0, 1);
        if (kind < 0.12) {
            const double s = rng.Range(5, 9);
            cairo_new_path(cr);
            cairo_move_to(cr, x, y - s);
            // Both control points sit next to the centre, which pulls each side inward and leaves
            // four thin spikes.
            cairo_curve_to(cr, x + 1, y - 1, x + 1, y - 1, x + s, y);
            cairo_curve_to(cr, x + 1, y + 1, x + 1, y + 1, x, y + s);
            cairo_curve_to(cr, x - 1, y + 1, x - 1, y + 1, x - s, y);
            cairo_curve_to(cr, x - 1, y - 1, x - 1, y - 1, x, y - s);
            SetColor(cr, Rgba{1, 0.97, 0.85, 0.9 * fade});
            cairo_fill(cr);
        } else {
            const double r = rng.Range(0.8, 2.2);
            // A wide, very faint disc under the dot gives it a soft glow.
            Fill(
                cr, [&](cairo_t* k) { path::Circle(k, x, y, r * 2.5); }, Rgba{1, 1, 1, 0.08 * fade});
            Fill(
                cr, [&](cairo_t* k) { path::Circle(k, x, y, r); },
                Rgba{1, 1, 0.95, rng.Range(0.5, 0.95) * fade});
        }
    }
}

void Hills(cairo_t* cr, double w, double baseY, double bottom, double amplitude, double waves, double phase,
           const Rgba& top, const Rgba& low, const Rgba& rim) {
    // The shape overhangs [0, w] by 10 on both sides. The outline follows the closed path, so this
    // keeps its vertical sides out of that range; the bottom edge is stroked too.
    auto ridge = [&](cairo_t* k) {
        cairo_move_to(k, -10, bottom);
        for (int i = 0; i <= 64; ++i) {
            const double x = -10 + (w + 20) * i / 64.0;
            // `waves` counts full periods of the main sine across w, and `phase` slides the ridge
            // sideways.
            const double t = x / w * waves * 2 * M_PI + phase;
            // The weights add up to 1, so the ridge stays within `amplitude` of baseY: with baseY
            // 300 and amplitude 40 it lies between 260 and 340. The gradient relies on this to
            // start at baseY - amplitude. The factor 2.3 keeps the second wave from repeating in
            // step with the first.
            const double y = baseY - amplitude * (0.65 * std::sin(t) + 0.35 * std::sin(t * 2.3 + 1.7));
            cairo_line_to(k, x, y);
        }
        cairo_line_to(k, w + 10, bottom);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    ridge(cr);
    SetLinear(cr, 0, baseY - amplitude, 0, bottom, {{0.0, top}, {1.0, low}});
    cairo_fill(cr);
    Stroke(cr, ridge, rim, 4);
}

void Mountains(cairo_t* cr, const std::vector<Point>& peaks, double baseY, const Rgba& lit, const Rgba& shade,
               const Rgba& outline, const Rgba& snow) {
    // Peaks are painted in list order, so a later mountain covers an earlier one where they
    // overlap.
    for (const Point& p : peaks) {
        // The width follows the height: a summit 200 above baseY gets a half width of 190. The
        // feet go 40 below baseY, so the bottom outline can disappear behind whatever is painted
        // in front.
        const double x = p.first, y = p.second, half = (baseY - y) * 0.95;
        PathFn body = [=](cairo_t* k) {
            path::RoundPolygon(k, {{x - half, baseY + 40}, {x, y}, {x + half, baseY + 40}}, 18);
        };
        cairo_new_path(cr);
        body(cr);
        SetColor(cr, lit);
        cairo_fill(cr);
        // The shaded flank: the right half.
        cairo_save(cr);
        cairo_new_path(cr);
        body(cr);
        // Shade and snow are both drawn past the silhouette on purpose, and this clip trims them
        // to it.
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y - 10);
        cairo_line_to(cr, x + half + 20, baseY + 40);
        cairo_line_to(cr, x + half * 0.1, baseY + 40);
        // This point lies left of the summit's axis while the one before lies right of it, so the
        // border between light and shade bends instead of running straight down.
        cairo_line_to(cr, x - half * 0.05, y + (baseY - y) * 0.5);
        cairo_close_path(cr);
        SetColor(cr, shade);
        cairo_fill(cr);
        if (snow.A > 0) {
            const double cap = (baseY - y) * 0.3;
            cairo_new_path(cr);
            cairo_move_to(cr, x - half * 0.5, y + cap * 1.6);
            cairo_line_to(cr, x, y - 20);
            cairo_line_to(cr, x + half * 0.5, y + cap * 1.6);
            // Walks the lower snow rim from right to left in a zigzag. For a mountain 200 high,
            // cap is 60 and the rim swings between 66 and 96 below the summit. The outermost
            // points fall beyond the flanks and are clipped.
            for (int i = 4; i >= 0; --i) {
                const double px = x - half * 0.5 + half * 0.25 * i;
                cairo_line_to(cr, px + half * 0.125, y + cap * (i % 2 ? 1.1 : 1.45));
                cairo_line_to(cr, px, y + cap * (i % 2 ? 1.6 : 1.2));
            }
            cairo_close_path(cr);
            SetColor(cr, snow);
            cairo_fill(cr);
        }
        // The clip has to go before the outline is stroked, or the outer half of the line would be
        // cut off.
        cairo_restore(cr);
        Stroke(cr, body, outline, 4);
    }
}

void RoundTree(cairo_t* cr, double x, double groundY, double s, const Rgba& leaf, const Rgba& trunk) {
    const Rgba outline = leaf.Darker(0.45);
    // The trunk reaches 4·s below groundY so that it looks planted. Its top at 60·s is hidden by
    // the crown, whose lowest puff comes down to 32·s, so the crown must be drawn after it.
    PathFn stem = [=](cairo_t* k) { path::RoundRect(k, x - 9 * s, groundY - 60 * s, 18 * s, 64 * s, 6 * s); };
    Fill(cr, stem, trunk);
    Stroke(cr, stem, trunk.Darker(0.45), 3 * s);
    Blob(cr,
         {{x, groundY - 92 * s, 40 * s},
          {x - 30 * s, groundY - 70 * s, 30 * s},
          {x + 30 * s, groundY - 72 * s, 31 * s},
          {x, groundY - 62 * s, 30 * s}},
         leaf.Lighter(0.15), leaf.Darker(0.15), outline, 3 * s);
    Fill(
        cr, [=](cairo_t* k) { path::Ellipse(k, x - 14 * s, groundY - 106 * s, 14 * s, 9 * s); },
        Rgba{1, 1, 1, 0.25});
}

void Pine(cairo_t* cr, double x, double groundY, double s, const Rgba& needles, const Rgba& outline,
          bool snow) {
    PathFn stem = [=](cairo_t* k) { path::RoundRect(k, x - 8 * s, groundY - 30 * s, 16 * s, 34 * s, 4 * s); };
    Fill(cr, stem, Rgba::Hex(0x7A4B2A).Mix(needles, 0.3));
    Stroke(cr, stem, outline, 3 * s);
    // Tiers go from the bottom up, each overlapping the one below. At s = 1 the lowest spans 26 to
    // 96 above the ground with half width 58, and the next starts at 68 with half width 45,
    // covering the lower tip by 28.
    for (int tier = 0; tier < 3; ++tier) {
        const double base = groundY - 26 * s - tier * 42 * s, half = (58 - tier * 13) * s,
                     top = base - 70 * s;
        PathFn t = [=](cairo_t* k) {
            path::RoundPolygon(k, {{x - half, base}, {x, top}, {x + half, base}}, 9 * s);
        };
        cairo_new_path(cr);
        t(cr);
        SetLinear(cr, x - half, 0, x + half, 0, {{0.0, needles.Lighter(0.12)}, {1.0, needles.Darker(0.18)}});
        cairo_fill(cr);
        if (snow) {
            // Clipping to the tier lets the snow be a plain wide shape; it is lifted again before
            // the tier's outline is stroked.
            cairo_save(cr);
            cairo_new_path(cr);
            t(cr);
            cairo_clip(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, x - half, top - 10 * s);
            cairo_line_to(cr, x + half, top - 10 * s);
            cairo_line_to(cr, x + half, top + 34 * s);
            // Each curve is one drooping lobe, drawn right to left. Its control points are 14·s
            // below the ends, so it sags by three quarters of that, 10.5·s. The first lobe (i = 4)
            // lies beyond the right flank and is clipped away, leaving four.
            for (int i = 4; i >= 0; --i) {
                cairo_curve_to(cr, x - half + half * 0.5 * (i + 0.7), top + 48 * s,
                               x - half + half * 0.5 * (i + 0.3), top + 48 * s, x - half + half * 0.5 * i,
                               top + 34 * s);
            }
            cairo_close_path(cr);
            SetColor(cr, Rgba::Hex(0xF5FAFF));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        Stroke(cr, t, outline, 3 * s);
    }
}

void Ground(cairo_t* cr, Rng& rng, double w, double h, double top, const GroundLook& look) {
    const double band = 38;
    // Soil first, with a few strata and pebbles.
    cairo_new_path(cr);
    // Soil starts halfway down the band, which is painted over it later, so no gap shows between
    // them. It ends 19 below h, past the bottom edge.
    cairo_rectangle(cr, -10, top + band * 0.5, w + 20, h - top);
    SetLinear(cr, 0, top, 0, h, {{0.0, look.Fill}, {1.0, look.Fill.Darker(0.12)}});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // The strata lie 62, 92 and 122 below `top`, each with its own phase so that they don't
        // run parallel.
        const double y = top + band + 24 + i * 30;
        cairo_new_path(cr);
        cairo_move_to(cr, -10, y);
        for (int k = 0; k <= 32; ++k) {
            const double x = -10 + (w + 20) * k / 32.0;
            cairo_line_to(cr, x, y + 4 * std::sin(x / 60.0 + i * 2.1));
        }
        SetColor(cr, look.FillShade.WithAlpha(0.35));
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 26; ++i) {
        // Three values per pebble, 78 in all, are taken from rng. Centres start 50 below `top`,
        // which assumes h is more than 58 below it.
        const double px = rng.Range(0, w), py = rng.Range(top + band + 12, h - 8), r = rng.Range(3, 8);
        Fill(
            cr, [&](cairo_t* k) { path::Ellipse(k, px, py, r * 1.4, r); }, look.FillShade.WithAlpha(0.55));
        Fill(
            cr, [&](cairo_t* k) { path::Ellipse(k, px - r * 0.3, py - r * 0.3, r * 0.5, r * 0.3); },
            Rgba{1, 1, 1, 0.15});
    }
    // The edge band with its scalloped lower rim.
    auto edge = [&](cairo_t* k) {
        cairo_move_to(k, -10, top);
        cairo_line_to(k, w + 10, top);
        cairo_line_to(k, w + 10, top + band);
        const int n = 24;
        // Runs right to left in 24 equal scallops, continuing from the right end of the band. With
        // Scallop 1 the control points are 14 lower and the curve dips 10.5; with 0 the rim is
        // straight.
        for (int i = n; i > 0; --i) {
            const double x1 = (w + 20) * i / n - 10, x0 = (w + 20) * (i - 1) / n - 10;
            cairo_curve_to(k, x1 - (x1 - x0) * 0.2, top + band + 14 * look.Scallop, x0 + (x1 - x0) * 0.2,
                           top + band + 14 * look.Scallop, x0, top + band);
        }
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    edge(cr);
    SetLinear(cr, 0, top, 0, top + band + 14,
              {{0.0, look.Edge.Lighter(0.15)}, {0.6, look.Edge}, {1.0, look.EdgeShade}});
    cairo_fill(cr);
    Stroke(cr, edge, look.Outline, 4);
    // A bright lip along the very top reads as the surface the balls bounce on.
    cairo_new_path(cr);
    // The edge outline covers 2 units below `top`, so starting at 3 keeps the lip clear of it.
    cairo_rectangle(cr, -10, top + 3, w + 20, 5);
    SetColor(cr, Rgba{1, 1, 1, 0.35});
    cairo_fill(cr);
}

}  // namespace qv::bake::scenery
