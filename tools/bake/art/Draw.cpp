/*
 * Builds shapes on a cairo context and paints them as fills, strokes, blurred shadows, highlights
 * and text. A shape travels as a PathFn callback rather than a stored path, because one shape is
 * replayed several times: Sticker runs its callback for the shadow, the extents, the shaded body,
 * the gloss and the outline. The path helpers append to the current path, so the painters clear it
 * first. Fill and Stroke leave their colour and line width set on the context, while Shadow, Gloss
 * and Text put the drawing state back.
 */
#include "tools/bake/art/Draw.h"

#include <algorithm>
#include <cmath>

#include "tools/bake/art/Canvas.h"

namespace qv::bake {

namespace path {

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius of 8 on a 40 by 10 box becomes 5, which makes the short ends semicircles; a
    // negative radius becomes 0 and gives square corners.
    r = std::max(0.0, std::min(r, std::min(w, h) * 0.5));
    cairo_new_sub_path(cr);
    // The straight edges have no calls of their own: cairo_arc draws a line from the current point
    // to the start of each arc. The new sub-path keeps the first arc from being joined to earlier
    // geometry.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale is a matrix cairo can't invert, and it would put the whole context into an
    // error state, hence the tiny floor.
    cairo_scale(cr, std::max(rx, 1e-6), std::max(ry, 1e-6));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr);
    // Path points are converted when they are added, so the ellipse survives the restore and a
    // later stroke keeps an even width.
    cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, int points, double outer, double inner, double rotationDeg) {
    std::vector<Point> corners;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate every 180 / points degrees. With 5 points at -90 the corners
        // fall at -90 (outer), -54 (inner), -18 (outer) and so on.
        double a = (rotationDeg + 180.0 * i / points) * M_PI / 180.0;
        double r = (i % 2 == 0) ? outer : inner;
        corners.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    RoundPolygon(cr, corners, outer * 0.08);
}

void RoundPolygon(cairo_t* cr, const std::vector<Point>& points, double r) {
    const size_t n = points.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    for (size_t i = 0; i < n; ++i) {
        const Point& prev = points[(i + n - 1) % n];
        const Point& cur = points[i];
        const Point& next = points[(i + 1) % n];
        double ax = prev.first - cur.first, ay = prev.second - cur.second;
        double bx = next.first - cur.first, by = next.second - cur.second;
        double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        // A neighbour on the same spot has no direction and would divide by zero below, so such a
        // corner stays sharp.
        if (la < 1e-9 || lb < 1e-9 || r <= 0) {
            cairo_line_to(cr, cur.first, cur.second);
            continue;
        }
        ax /= la, ay /= la, bx /= lb, by /= lb;
        // Rounding can push the dot product of two unit vectors just past 1, where acos returns
        // NaN.
        double cosang = std::clamp(ax * bx + ay * by, -1.0, 1.0);
        double half = std::acos(cosang) / 2.0;
        // At a fold-back the tangent nears zero, and on a straight run the two directions cancel
        // and leave no bisector; both cases get a plain point.
        if (half < 1e-4 || std::abs(half - M_PI / 2) < 1e-6) {
            cairo_line_to(cr, cur.first, cur.second);
            continue;
        }
        // Distance from the corner to the tangent points, limited so neighbouring roundings never overlap.
        double t = std::min({r / std::tan(half), la * 0.5, lb * 0.5});
        // The radius shrinks with the limited distance. For a right angle, r = 5 and edges 6 long,
        // t is 3 and so is rr.
        double rr = t * std::tan(half);
        double p1x = cur.first + ax * t, p1y = cur.second + ay * t;
        double p2x = cur.first + bx * t, p2y = cur.second + by * t;
        double bisx = ax + bx, bisy = ay + by;
        double bl = std::hypot(bisx, bisy);
        double dist = rr / std::sin(half);
        double ccx = cur.first + bisx / bl * dist, ccy = cur.second + bisy / bl * dist;
        double a1 = std::atan2(p1y - ccy, p1x - ccx), a2 = std::atan2(p2y - ccy, p2x - ccx);
        cairo_line_to(cr, p1x, p1y);
        // The rounding always takes the short way round its centre.
        double sweep = std::remainder(a2 - a1, 2 * M_PI);
        // From 170 to -170 degrees the raw difference is -340, which remainder turns into +20. A
        // negative sweep needs cairo_arc_negative, since cairo_arc would add a full turn and go
        // the long way.
        if (sweep >= 0) {
            cairo_arc(cr, ccx, ccy, rr, a1, a1 + sweep);
        } else {
            cairo_arc_negative(cr, ccx, ccy, rr, a1, a1 + sweep);
        }
    }
    cairo_close_path(cr);
}

void Capsule(cairo_t* cr, double cx, double cy, double w, double h) {
    // Half the width is the wanted radius; if w exceeds h, RoundRect cuts it to h / 2 and the
    // capsule lies on its side.
    RoundRect(cr, cx - w / 2, cy - h / 2, w, h, w / 2);
}

}  // namespace path

void SetColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.R, c.G, c.B, c.A); }

namespace {
void ApplyStops(cairo_pattern_t* pattern, std::initializer_list<Stop> stops) {
    for (const Stop& s : stops) {
        cairo_pattern_add_color_stop_rgba(pattern, s.Offset, s.Color.R, s.Color.G, s.Color.B, s.Color.A);
    }
}
}  // namespace

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    ApplyStops(pattern, stops);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so dropping ours here doesn't free it
    // too early.
    cairo_pattern_destroy(pattern);
}

void SetRadial(cairo_t* cr, double cx0, double cy0, double r0, double cx1, double cy1, double r1,
               std::initializer_list<Stop> stops) {
    // Offset 0 lies on the first circle and offset 1 on the second; moving the first centre aside
    // shifts the highlight.
    cairo_pattern_t* pattern = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
    ApplyStops(pattern, stops);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
}

void Fill(cairo_t* cr, const PathFn& shape, const Rgba& c) {
    cairo_new_path(cr);
    shape(cr);
    SetColor(cr, c);
    cairo_fill(cr);
}

void Stroke(cairo_t* cr, const PathFn& shape, const Rgba& c, double width) {
    cairo_new_path(cr);
    shape(cr);
    SetColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

std::vector<double> Extents(cairo_t* cr, const PathFn& shape) {
    cairo_new_path(cr);
    shape(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    // An open line or a flat shape has no fill area, so its stroke bounds are used, and those
    // depend on the line width currently set.
    if (x1 <= x0 || y1 <= y0) cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
    cairo_new_path(cr);
    return {x0, y0, x1, y1};
}

void Shadow(cairo_t* cr, const PathFn& shape, double dx, double dy, double blur, const Rgba& c) {
    cairo_surface_t* target = cairo_get_target(cr);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    // The mask has the target's size and takes over its matrix, so the shape lands on the same
    // device pixels. The target has to be an image surface.
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* mcr = cairo_create(mask);
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    cairo_set_matrix(mcr, &matrix);
    shape(mcr);
    double x0, y0, x1, y1;
    // The extents must be read before the fill, because cairo_fill clears the path.
    cairo_fill_extents(mcr, &x0, &y0, &x1, &y1);
    cairo_set_source_rgba(mcr, 0, 0, 0, 1);
    cairo_fill(mcr);
    // The blurred region: the path's device bounds grown by the blur's reach.
    double corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    double dx0 = 1e9, dy0 = 1e9, dx1 = -1e9, dy1 = -1e9;
    for (auto& p : corners) {
        // Under a rotation any of the four corners can be the extreme one, so all are converted
        // before taking the bounds.
        cairo_user_to_device(mcr, &p[0], &p[1]);
        dx0 = std::min(dx0, p[0]), dy0 = std::min(dy0, p[1]);
        dx1 = std::max(dx1, p[0]), dy1 = std::max(dy1, p[1]);
    }
    cairo_destroy(mcr);
    // A blur of 4 gives ceil(7.2) + 2 = 10 pixels added on each side.
    const int reach = static_cast<int>(std::ceil(blur * 1.8)) + 2;
    BlurSurface(mask, blur, static_cast<int>(dx0) - reach, static_cast<int>(dy0) - reach,
                static_cast<int>(dx1 - dx0) + 2 * reach, static_cast<int>(dy1 - dy0) + 2 * reach);
    cairo_save(cr);
    // With the identity matrix dx and dy count as device pixels, whatever scale the caller has
    // set.
    cairo_identity_matrix(cr);
    SetColor(cr, c);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

void Gloss(cairo_t* cr, const PathFn& shape, double alpha, double heightFraction) {
    std::vector<double> e = Extents(cr, shape);
    const double w = e[2] - e[0], h = e[3] - e[1];
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    const double gh = h * heightFraction;
    cairo_new_path(cr);
    // For a shape 100 high and the default fraction, gh is 48 and the ellipse ends 49.92 below the
    // top. The gradient is already clear at 48, so no lower edge shows.
    path::Ellipse(cr, e[0] + w * 0.5, e[1] + gh * 0.42, w * 0.44, gh * 0.62);
    SetLinear(cr, 0, e[1], 0, e[1] + gh, {{0.0, Rgba{1, 1, 1, alpha}}, {1.0, Rgba{1, 1, 1, 0.0}}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void Sticker(cairo_t* cr, const PathFn& shape, const StickerStyle& s) {
    // Either a blur or an offset is enough to ask for a shadow.
    if (s.ShadowBlur > 0 || s.ShadowDy != 0) {
        Shadow(cr, shape, 0, s.ShadowDy, s.ShadowBlur, s.ShadowColor);
    }
    std::vector<double> e = Extents(cr, shape);
    cairo_new_path(cr);
    shape(cr);
    SetLinear(cr, 0, e[1], 0, e[3],
              {{0.0, s.Base.Lighter(s.Light)}, {0.55, s.Base}, {1.0, s.Base.Darker(s.Dark)}});
    cairo_fill(cr);
    if (s.Gloss > 0) Gloss(cr, shape, s.Gloss);
    // The outline comes last and covers the rims of body and gloss; half its width lies outside
    // the shape.
    if (s.OutlineWidth > 0) Stroke(cr, shape, s.Outline, s.OutlineWidth);
}

namespace {
void SelectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           style.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.Size);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting, glyph shapes and advances aren't snapped to whole pixels. These settings
    // stay on the context, so callers wrap this in save and restore.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}
}  // namespace

double TextWidth(cairo_t* cr, const std::string& text, const TextStyle& style) {
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_restore(cr);
    // The advance, unlike the ink width, counts trailing spaces.
    return ext.x_advance;
}

void Text(cairo_t* cr, const std::string& text, double cx, double cy, const TextStyle& style) {
    cairo_save(cr);
    SelectFont(cr, style);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_font_extents_t fext;
    cairo_font_extents(cr, &fext);
    // Centre on the cap height of the font rather than on each string's own ink, so labels line up.
    const double x = cx - ext.x_advance * style.AnchorX;
    // This is the baseline: with ascent 22 and descent 6 it lies 7.36 below cy.
    const double y = cy + (fext.ascent - fext.descent) * 0.5 * 0.92;
    auto glyphs = [&](cairo_t* c) {
        cairo_move_to(c, x, y);
        cairo_text_path(c, text.c_str());
    };
    if (style.ShadowDy != 0) {
        cairo_new_path(cr);
        cairo_save(cr);
        // The shift must precede the glyph path. It is in user units, unlike the sticker's shadow
        // offset.
        cairo_translate(cr, 0, style.ShadowDy);
        glyphs(cr);
        if (style.OutlineWidth > 0) {
            SetColor(cr, style.ShadowColor);
            cairo_set_line_width(cr, style.OutlineWidth * 2);
            cairo_stroke_preserve(cr);
        }
        SetColor(cr, style.ShadowColor);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    if (style.OutlineWidth > 0) {
        cairo_new_path(cr);
        glyphs(cr);
        SetColor(cr, style.Outline);
        // A stroke straddles the glyph edge, so the width is doubled and the fill then hides the
        // inner half.
        cairo_set_line_width(cr, style.OutlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    glyphs(cr);
    SetColor(cr, style.Fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace qv::bake
