// UI sprites at 100 px per unit, so one pixel is one design unit of the 720 × 1280 canvas. Panels, buttons,
// bars, cells and rows are 9-sliced (their `border` is set); white pieces are meant to be tinted.

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Draw.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

// The atlas name under which every sprite of this baker is added to the book.
constexpr const char* ATLAS = "ui";
// Width in pixels of the ink outline shared by the larger pieces.
constexpr double LINE = 5.0;

Rgba White(double a) { return Rgba{1, 1, 1, a}; }

// The border follows Sprite::Border's order: left, bottom, right, top. A 128 × 136 panel with {44,
// 52, 44, 44} keeps its corners and leaves a 40 × 40 middle to stretch. When a drawing changes,
// its rounded corners and edge details must still fit inside the border, or they are distorted.
void AddSliced(ArtBook& book, const std::string& name, int w, int h, std::array<int, 4> border,
               const std::function<void(Canvas&)>& draw) {
    Sprite s = Paint("Images/UI/" + name, w, h, 100.0, draw);
    s.Border = border;
    book.Add(ATLAS, std::move(s));
}

// Leaves the border at its default of zeros, so the sprite has no fixed edges and scales as a
// whole.
void Add(ArtBook& book, const std::string& name, int w, int h, const std::function<void(Canvas&)>& draw) {
    book.Add(ATLAS, Paint("Images/UI/" + name, w, h, 100.0, draw));
}

// ---- panels ----

void Panel(Canvas& c, const Rgba& face, const Rgba& rim, double radius) {
    // Painted back to front: shadow, rim, face, then the outlines, which the fills would otherwise
    // cover. The box ends 8 px above the bottom but 4 px from the other sides, which leaves room
    // for the shadow.
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn outer = [=](cairo_t* k) { path::RoundRect(k, 4, 4, w - 8, h - 12, radius); };
    Shadow(cr, outer, 0, 5, 4, style::SHADOW);
    Fill(cr, outer, rim);
    // Inset 10 px at the sides and top and 12 px at the bottom. The radius shrinks by the same 10
    // to keep the rim even round the corners (34 becomes 24), so `radius` must be above 10.
    PathFn inner = [=](cairo_t* k) { path::RoundRect(k, 14, 14, w - 28, h - 34, radius - 10); };
    cairo_new_path(cr);
    inner(cr);
    // The highlight fades out within the first fifth of the face. At a height of 136 that is y =
    // 34.4, inside the 44 px top border, so it keeps its height when the panel is stretched.
    SetLinear(cr, 0, 14, 0, h - 20, {{0.0, face.Lighter(0.4)}, {0.2, face}, {1.0, face.Darker(0.04)}});
    cairo_fill(cr);
    Stroke(cr, inner, rim.Darker(0.15), 2.5);
    Stroke(cr, outer, style::INK, LINE);
}

void Inset(Canvas& c, const Rgba& face) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn box = [=](cairo_t* k) { path::RoundRect(k, 3, 3, w - 6, h - 6, 22); };
    Fill(cr, box, face);
    // Inner shadow along the top edge.
    cairo_save(cr);
    // The shadow band is a plain rectangle across the full width; clipping to the box keeps it out
    // of the rounded corners.
    cairo_new_path(cr);
    box(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, 16);
    SetLinear(cr, 0, 3, 0, 16, {{0.0, Rgba{0, 0, 0, 0.16}}, {1.0, Rgba{0, 0, 0, 0}}});
    cairo_fill(cr);
    // The clip has to end before the outline is drawn, or the half of the line that lies outside
    // the box would be cut off.
    cairo_restore(cr);
    Stroke(cr, box, face.Darker(0.25), 3);
}

// The radius is half the height, which gives semicircular ends. At 96 × 60 each end takes 3 + 27 =
// 30 px, exactly the border it is baked with, so widening the pill leaves the ends round.
void Pill(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn pill = [=](cairo_t* k) { path::RoundRect(k, 3, 3, w - 6, h - 6, (h - 6) / 2); };
    Fill(cr, pill, Rgba{0.1, 0.08, 0.22, 0.45});
    Stroke(cr, pill, Rgba{1, 1, 1, 0.35}, 3);
}

void Ribbon(Canvas& c, const Rgba& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    // Folded tails behind, then the band.
    for (int s : {-1, 1}) {
        // s is −1 for the left tail and 1 for the right; x0 is the outer edge and x1 the inner
        // one.
        const double x0 = s < 0 ? 6 : w - 6, x1 = s < 0 ? 58 : w - 58;
        PathFn tail = [=](cairo_t* k) {
            path::RoundPolygon(
                k, {{x0, 34}, {x1, 34}, {x1, h - 12}, {x0, h - 12}, {x0 - s * -18, (34 + h - 12) / 2.0}}, 4);
        };
        Fill(cr, tail, color.Darker(0.3));
        Stroke(cr, tail, style::INK, LINE);
    }
    // Starts at x = 34 while the tails reach in to 58, so the band hides their inner 24 px and
    // must be drawn after them. Both tails lie within the 80 px side borders and are not stretched
    // with the band.
    PathFn band = [=](cairo_t* k) { path::RoundRect(k, 34, 8, w - 68, h - 34, 12); };
    Shadow(cr, band, 0, 5, 4, style::SHADOW);
    Sticker(cr, band, StickerStyle{color, style::INK, LINE, 0.3, 0.2, 0.4});
}

// ---- buttons ----

enum class Press { Normal, Pressed, Disabled };

// Draws a darker body with a lighter face on top; the strip of body left visible below the face is
// the lip that gives the button its depth. The same code serves the wide and the round shape, and
// `press` changes the geometry as well as the colours.
void Button(Canvas& c, Rgba color, Press press, bool round) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    // The passed colour is dropped here, so a disabled button looks the same for every colour.
    if (press == Press::Disabled) color = Rgba::Hex(0xB4B2C2);
    // lip + drop is 10 in both cases, so pressing moves the face without resizing it. At h = 116
    // the face spans 6 to 96 normally and 12 to 102 when pressed, while the body's bottom edge
    // stays at 106. Change the two values together, or the button will seem to grow or shrink on a
    // press.
    const double lip = press == Press::Pressed ? 4 : 10, drop = press == Press::Pressed ? 6 : 0;
    const double r = round ? (w - 12) / 2 : 30;
    PathFn whole = [=](cairo_t* k) {
        if (round) {
            path::RoundRect(k, 6, 6 + drop, w - 12, h - 16 - drop, r);
        } else {
            path::RoundRect(k, 6, 6 + drop, w - 12, h - 16 - drop, r);
        }
    };
    PathFn face = [=](cairo_t* k) { path::RoundRect(k, 6, 6 + drop, w - 12, h - 16 - drop - lip, r); };
    Shadow(cr, whole, 0, press == Press::Pressed ? 2 : 5, 4, style::SHADOW);
    Fill(cr, whole, color.Darker(0.32));
    cairo_new_path(cr);
    face(cr);
    const Rgba top = press == Press::Pressed ? color : color.Lighter(0.28);
    SetLinear(cr, 0, 6 + drop, 0, h - 16 - lip,
              {{0.0, top}, {1.0, color.Darker(press == Press::Pressed ? 0.08 : 0.0)}});
    cairo_fill(cr);
    // Gloss strip along the top of the face.
    if (press != Press::Disabled) {
        // Height is 36 % of the face: 32.4 px at h = 116, both normal and pressed, only 6 px lower
        // when pressed. Disabled buttons go without it and look matt.
        PathFn gloss = [=](cairo_t* k) {
            path::RoundRect(k, 18, 12 + drop, w - 36, (h - 16 - lip - drop) * 0.36, r * 0.7);
        };
        cairo_new_path(cr);
        gloss(cr);
        SetLinear(cr, 0, 12 + drop, 0, 12 + drop + (h - 16) * 0.36, {{0.0, White(0.55)}, {1.0, White(0.08)}});
        cairo_fill(cr);
    }
    Stroke(cr, face, color.Darker(0.45).WithAlpha(0.5), 2);
    Stroke(cr, whole, style::INK, LINE);
}

// ---- bars, cells and rows ----

void BarBack(Canvas& c) {
    // The ends are half circles: at 120 × 44 they take 3 + 19 = 22 px, the same as the side
    // borders. Top and bottom borders together use up the 44 px height, so the bar is made to
    // stretch in width only.
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn track = [=](cairo_t* k) { path::RoundRect(k, 3, 3, w - 6, h - 6, (h - 6) / 2); };
    cairo_new_path(cr);
    track(cr);
    SetLinear(cr, 0, 3, 0, h - 3, {{0.0, Rgba::Hex(0x241E44)}, {1.0, Rgba::Hex(0x3D3566)}});
    cairo_fill(cr);
    Stroke(cr, track, style::INK, 4);
}

// Same build as the track, with ends of 2 + 15 = 17 px at 120 × 34, matching its borders.
void BarFill(Canvas& c, const Rgba& color) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn fill = [=](cairo_t* k) { path::RoundRect(k, 2, 2, w - 4, h - 4, (h - 4) / 2); };
    cairo_new_path(cr);
    fill(cr);
    SetLinear(cr, 0, 2, 0, h - 2, {{0.0, color.Lighter(0.35)}, {0.5, color}, {1.0, color.Darker(0.2)}});
    cairo_fill(cr);
    // The gloss radius is half the gloss height, 4.5 of 9 px at h = 34. Its round ends finish at x
    // = 14.5, inside the 17 px border, so they keep their shape at any length.
    Fill(
        cr, [=](cairo_t* k) { path::RoundRect(k, 10, 5, w - 20, (h - 4) * 0.3, (h - 4) * 0.15); },
        White(0.45));
    Stroke(cr, fill, color.Darker(0.35), 2);
}

// A state other than 1 or 2 is drawn as normal.
void DayCell(Canvas& c, int state) {  // 0 normal, 1 today, 2 taken
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    const Rgba face = state == 1   ? Rgba::Hex(0xFFF1B8)
                      : state == 2 ? Rgba::Hex(0xD9D6E4)
                                   : Rgba::Hex(0xFFF6E6);
    const Rgba rim = state == 1 ? style::GOLD : state == 2 ? Rgba::Hex(0xA9A5BC) : Rgba::Hex(0xF2C98A);
    PathFn outer = [=](cairo_t* k) { path::RoundRect(k, 8, 8, w - 16, h - 18, 26); };
    // A golden halo with no offset, so it shows on all sides. It goes under the ordinary shadow
    // and the cell.
    if (state == 1) Shadow(cr, outer, 0, 0, 8, Rgba{1, 0.85, 0.2, 0.9});
    Shadow(cr, outer, 0, 4, 3, style::SHADOW);
    Fill(cr, outer, rim);
    // Leaves 10 px of rim visible on each side: the outer box ends at h − 10, this one at h − 20.
    PathFn inner = [=](cairo_t* k) { path::RoundRect(k, 18, 18, w - 36, h - 38, 18); };
    cairo_new_path(cr);
    inner(cr);
    SetLinear(cr, 0, 18, 0, h - 20, {{0.0, face.Lighter(0.4)}, {1.0, face}});
    cairo_fill(cr);
    Stroke(cr, outer, style::INK, LINE);
}

void MissionRow(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn row = [=](cairo_t* k) { path::RoundRect(k, 4, 4, w - 8, h - 12, 24); };
    Shadow(cr, row, 0, 4, 3, style::SHADOW);
    cairo_new_path(cr);
    row(cr);
    SetLinear(cr, 0, 4, 0, h - 8, {{0.0, Rgba::Hex(0xFFFFFF)}, {1.0, Rgba::Hex(0xF3EAFB)}});
    cairo_fill(cr);
    // A coloured stripe down the left edge.
    cairo_save(cr);
    // Clipping to the row rounds the stripe's corners. The row starts at x = 4, so 16 of the 20 px
    // show, and the 48 px left border keeps that width fixed when the row is stretched.
    cairo_new_path(cr);
    row(cr);
    cairo_clip(cr);
    Fill(
        cr, [=](cairo_t* k) { cairo_rectangle(k, 0, 0, 20, h); }, style::PURPLE);
    cairo_restore(cr);
    Stroke(cr, row, style::INK, 4);
}

// Uses only neutral greys, so a multiplying tint sets the hue while the shading and the darker
// outline remain. At 56 × 24 the ends take 2 + 10 = 12 px, equal to the border.
void Step(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn pill = [=](cairo_t* k) { path::RoundRect(k, 2, 2, w - 4, h - 4, (h - 4) / 2); };
    cairo_new_path(cr);
    pill(cr);
    SetLinear(cr, 0, 2, 0, h - 2, {{0.0, White(1.0)}, {1.0, Rgba{0.82, 0.82, 0.82, 1}}});
    cairo_fill(cr);
    Stroke(cr, pill, Rgba{0.35, 0.35, 0.35, 1}, 2.5);
}

// Centre and radius both come from the width, so the canvas must be square.
void Dot(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    PathFn dot = [=](cairo_t* k) { path::Circle(k, r, r, r - 4); };
    Shadow(cr, dot, 0, 2, 2, style::SHADOW);
    Sticker(cr, dot, StickerStyle{style::RED, style::WHITE, 4, 0.3, 0.2, 0.4});
}

// ---- tutorial and ripples ----

void Hand(Canvas& c) {
    // The coordinates are fixed for a 140 × 190 canvas and do not follow its size.
    cairo_t* cr = c.Cr();
    // A pointing hand, index finger up-left; the fingertip is near the top-left of the picture.
    PathFn hand = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 34, 30);
        // This curve is the fingertip. Its highest point is at (46, 18), halfway along: y = (30 +
        // 3·14 + 3·14 + 30) / 8 = 18. BakeUi puts the sprite's pivot on that point, so moving the
        // finger means changing the pivot too.
        cairo_curve_to(k, 34, 14, 58, 14, 58, 30);
        cairo_line_to(k, 58, 74);
        cairo_curve_to(k, 60, 64, 82, 64, 82, 78);
        cairo_curve_to(k, 84, 68, 104, 68, 104, 84);
        cairo_curve_to(k, 106, 76, 126, 76, 126, 92);
        cairo_line_to(k, 126, 126);
        cairo_curve_to(k, 126, 150, 110, 166, 88, 168);
        cairo_line_to(k, 66, 168);
        cairo_curve_to(k, 50, 168, 40, 160, 32, 146);
        cairo_line_to(k, 12, 108);
        cairo_curve_to(k, 6, 96, 20, 86, 30, 96);
        cairo_line_to(k, 34, 102);
        cairo_close_path(k);
    };
    Shadow(cr, hand, 4, 6, 5, style::SHADOW);
    cairo_new_path(cr);
    hand(cr);
    SetLinear(cr, 0, 14, 0, 168, {{0.0, Rgba::Hex(0xFFFFFF)}, {1.0, Rgba::Hex(0xF1E6DA)}});
    cairo_fill(cr);
    // Short creases at the x values where the curves of neighbouring curled fingers meet.
    for (double x : {82.0, 104.0}) {
        Stroke(
            cr,
            [x](cairo_t* k) {
                cairo_move_to(k, x, 80);
                cairo_line_to(k, x, 98);
            },
            Rgba::Hex(0xC7B29E), 3);
    }
    Fill(
        cr, [](cairo_t* k) { path::RoundRect(k, 40, 24, 12, 14, 5); }, Rgba::Hex(0xFBE3D6));
    Stroke(cr, hand, style::INK, LINE);
    // A sleeve cuff.
    PathFn cuff = [](cairo_t* k) { path::RoundRect(k, 56, 160, 64, 22, 8); };
    // Drawn last because it covers the lower edge of the hand, which ends at y = 168 while the
    // cuff begins at 160.
    Fill(cr, cuff, style::BLUE);
    Stroke(cr, cuff, style::INK, LINE);
}

// A curved stroke that starts 8 px from the right edge and runs left for `length`, fading from
// white to transparent. `length` should be the width minus 16 to leave the same margin at the
// tail: 104 for a width of 120.
void Swoosh(Canvas& c, double length) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    cairo_new_path(cr);
    cairo_move_to(cr, w - 8, h / 2);
    cairo_curve_to(cr, w - 8 - length * 0.4, h / 2 - 10, w - 8 - length * 0.7, h / 2 - 8, w - 8 - length,
                   h / 2);
    SetLinear(cr, w - 8 - length, 0, w - 8, 0, {{0.0, White(0.0)}, {1.0, White(0.95)}});
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void SlideBar(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn track = [=](cairo_t* k) { path::RoundRect(k, 30, h / 2 - 8, w - 60, 16, 8); };
    Fill(cr, track, Rgba{1, 1, 1, 0.55});
    Stroke(cr, track, Rgba{0.18, 0.15, 0.3, 0.4}, 3);
    for (int s : {-1, 1}) {
        // x is the tip of the arrow; its base lies 30 px further in, at 38 and w − 38. The track
        // starts at 30, so drawing the arrows after it hides its ends.
        const double x = s < 0 ? 8 : w - 8;
        PathFn arrow = [=](cairo_t* k) {
            path::RoundPolygon(k, {{x, h / 2}, {x - s * 30, h / 2 - 18}, {x - s * 30, h / 2 + 18}}, 4);
        };
        Fill(cr, arrow, style::WHITE);
        Stroke(cr, arrow, style::INK, 4);
    }
}

// Points down, since y grows downwards here. At 80 × 100 the shaft is 32 px wide, the head starts
// at y = 50 and the tip is at y = 92.
void TutArrow(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn arrow = [=](cairo_t* k) {
        path::RoundPolygon(k,
                           {{w / 2 - 16, 8},
                            {w / 2 + 16, 8},
                            {w / 2 + 16, h * 0.5},
                            {w - 8, h * 0.5},
                            {w / 2, h - 8},
                            {8, h * 0.5},
                            {w / 2 - 16, h * 0.5}},
                           6);
    };
    Shadow(cr, arrow, 0, 4, 3, style::SHADOW);
    Sticker(cr, arrow, StickerStyle{style::YELLOW, style::INK, LINE, 0.3, 0.25, 0.4});
}

void RippleCircle(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    cairo_new_path(cr);
    // A stroke lies half on each side of its path, so radius r − 6 with width 8 reaches r − 2 and
    // leaves 2 px clear at the canvas edge. The canvas must be square.
    cairo_arc(cr, r, r, r - 6, 0, 2 * M_PI);
    SetColor(cr, White(0.9));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
}

void RippleRect(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    // The corners end 6 + 28 = 34 px in, within the 40 px border, so they stay round when the
    // frame is stretched.
    Stroke(
        cr, [=](cairo_t* k) { path::RoundRect(k, 6, 6, w - 12, h - 12, 28); }, White(0.9), 8);
}

// ---- misc ----

void Shine(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    cairo_new_path(cr);
    // A band leaning to the right: at 80 px wide it covers 28 to 80 at the top and 0 to 52 at the
    // bottom. The gradient runs straight across, brightest at x = 40.
    cairo_move_to(cr, w * 0.35, 0);
    cairo_line_to(cr, w, 0);
    cairo_line_to(cr, w * 0.65, h);
    cairo_line_to(cr, 0, h);
    cairo_close_path(cr);
    SetLinear(cr, 0, 0, w, 0, {{0.0, White(0.0)}, {0.5, White(0.6)}, {1.0, White(0.0)}});
    cairo_fill(cr);
}

void Glow(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    cairo_arc(cr, r, r, r, 0, 2 * M_PI);
    // Alpha reaches zero exactly at the circle's radius, so no edge is visible.
    SetRadial(cr, r, r, 0, r, r, r, {{0.0, White(0.9)}, {0.4, White(0.45)}, {1.0, White(0.0)}});
    cairo_fill(cr);
}

void Highlight(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    // The 16 px inset gives the blurred glow room to fade before the canvas edge. Corners end at
    // 16 + 30 = 46 px, inside the 56 px border.
    PathFn frame = [=](cairo_t* k) { path::RoundRect(k, 16, 16, w - 32, h - 32, 30); };
    cairo_new_path(cr);
    frame(cr);
    SetColor(cr, Rgba{1, 0.9, 0.3, 1});
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // The glow gets its own canvas because blurring the main one would soften the sharp lines as
    // well. It has the same size, so painting it at (0, 0) lines it up with the frame. The thin
    // pale line comes last and stays crisp on top.
    Canvas glow(c.Width(), c.Height());
    Stroke(glow.Cr(), frame, Rgba{1, 0.85, 0.2, 1}, 14);
    glow.Blur(10);
    cairo_set_source_surface(cr, glow.Surface(), 0, 0);
    cairo_paint(cr);
    Stroke(cr, frame, Rgba{1, 1, 0.85, 1}, 4);
}

void Spotlight(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    // Scaling a unit circle stretches the radial gradient along with the shape, so the fade
    // follows the ellipse. At 320 × 110 the radii are 158 and 53.
    cairo_scale(cr, w / 2 - 2, h / 2 - 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    SetRadial(cr, 0, 0, 0, 0, 0, 1, {{0.0, White(0.9)}, {0.6, White(0.35)}, {1.0, White(0.0)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

void SolidCircle(Canvas& c) {
    const double r = c.Width() / 2.0;
    // Stays 1 px inside the canvas so that the smoothed edge is not cut off.
    Fill(
        c.Cr(), [=](cairo_t* k) { path::Circle(k, r, r, r - 1); }, style::WHITE);
}

void Logo(Canvas& c) {
    cairo_t* cr = c.Cr();
    const std::string word = "Quorvane";
    TextStyle t;
    t.Size = 124;
    // Letters hop up and down and lean a little, like a cartoon title.
    std::vector<double> widths;
    // The total is needed before drawing to centre the word. Eight letters have seven gaps of −4,
    // which takes 28 px off the summed widths.
    double total = 0;
    for (char ch : word) {
        widths.push_back(TextWidth(cr, std::string(1, ch), t));
        total += widths.back();
    }
    const double spacing = -4;
    total += spacing * (word.size() - 1);
    // Only appends the outlines of the letters to the current path; the caller clears the path
    // first and then strokes, fills or clips. cairo_save and cairo_restore do not cover the path,
    // so each letter survives the restore that undoes its tilt.
    auto letters = [&](cairo_t* k) {
        double x = (c.Width() - total) / 2;
        for (size_t i = 0; i < word.size(); ++i) {
            cairo_save(k);
            // At a height of 230 the letters centre on y = 117 and 133 in turn; the higher ones
            // lean left by 4°, the lower ones right.
            const double cx = x + widths[i] / 2, cy = c.Height() / 2 + 10 + (i % 2 ? 8 : -8);
            cairo_translate(k, cx, cy);
            cairo_rotate(k, (i % 2 ? 4.0 : -4.0) * M_PI / 180);
            // The measured widths fit these glyphs only if TextWidth uses the same face; the size
            // is shared through t.
            cairo_select_font_face(k, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(k, t.Size);
            cairo_font_extents_t fe;
            cairo_font_extents(k, &fe);
            cairo_move_to(k, -widths[i] / 2, (fe.ascent - fe.descent) * 0.46);
            cairo_text_path(k, std::string(1, word[i]).c_str());
            cairo_restore(k);
            x += widths[i] + spacing;
        }
    };
    // Shadow, thick ink outline, a white rim, then the sunny gradient and a top gloss.
    Canvas shade(c.Width(), c.Height());
    cairo_new_path(shade.Cr());
    letters(shade.Cr());
    SetColor(shade.Cr(), Rgba{0.1, 0.05, 0.25, 0.5});
    // Wider than the 26 px ink outline, so the shadow shows around it.
    cairo_set_line_width(shade.Cr(), 30);
    cairo_stroke_preserve(shade.Cr());
    cairo_fill(shade.Cr());
    shade.Blur(8);
    cairo_set_source_surface(cr, shade.Surface(), 0, 8);
    cairo_paint(cr);
    cairo_new_path(cr);
    letters(cr);
    SetColor(cr, style::INK);
    // One path is kept for three passes, each covering the middle of the one before. The ink
    // reaches 13 px out from the letters and the white 5 px, which leaves 8 px of ink visible; the
    // gradient fill then covers the inner halves of both. The strokes must go from wide to narrow.
    cairo_set_line_width(cr, 26);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, style::WHITE);
    cairo_set_line_width(cr, 10);
    cairo_stroke_preserve(cr);
    const double top = c.Height() / 2 - 60, bottom = c.Height() / 2 + 60;
    SetLinear(cr, 0, top, 0, bottom,
              {{0.0, Rgba::Hex(0xFFF27A)}, {0.45, Rgba::Hex(0xFFC531)}, {1.0, Rgba::Hex(0xFF7A1F)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    // cairo_fill has used up the path, so the letters are built again, this time as a clip that
    // confines the gloss to them.
    letters(cr);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, c.Width(), c.Height() / 2 - 4);
    SetLinear(cr, 0, top, 0, c.Height() / 2, {{0.0, White(0.55)}, {1.0, White(0.1)}});
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

// Registers the whole set; names become paths under Images/UI/. Each draw function runs at once
// inside Paint, so the lambdas need nothing to outlive this call. Sizes and borders here are tied
// to the constants in the drawing functions, so change them together.
void BakeUi(ArtBook& book) {
    AddSliced(book, "panel", 128, 136, {44, 52, 44, 44},
              [](Canvas& c) { Panel(c, style::CREAM, Rgba::Hex(0xF2C98A), 34); });
    AddSliced(book, "panel_blue", 128, 136, {44, 52, 44, 44},
              [](Canvas& c) { Panel(c, Rgba::Hex(0xE4F3FF), Rgba::Hex(0x7FC4F5), 34); });
    AddSliced(book, "panel_inner", 96, 96, {30, 30, 30, 30},
              [](Canvas& c) { Inset(c, Rgba::Hex(0xF7E6C8)); });
    AddSliced(book, "pill", 96, 60, {30, 30, 30, 30}, Pill);
    AddSliced(book, "header", 340, 112, {80, 0, 80, 0}, [](Canvas& c) { Ribbon(c, style::RED); });
    AddSliced(book, "header_blue", 340, 112, {80, 0, 80, 0}, [](Canvas& c) { Ribbon(c, style::BLUE); });

    const std::pair<const char*, Rgba> colors[] = {{"green", style::GREEN},   {"blue", style::BLUE},
                                                   {"orange", style::ORANGE}, {"red", style::RED},
                                                   {"purple", style::PURPLE}, {"yellow", style::YELLOW}};
    for (const auto& [name, color] : colors) {
        const std::string n = std::string("button_") + name;
        // A plain copy, because a lambda may not capture a structured binding before C++20.
        const Rgba col = color;
        AddSliced(book, n, 160, 116, {44, 54, 44, 44},
                  [col](Canvas& c) { Button(c, col, Press::Normal, false); });
        AddSliced(book, n + "_pressed", 160, 116, {44, 54, 44, 44},
                  [col](Canvas& c) { Button(c, col, Press::Pressed, false); });
        AddSliced(book, n + "_disabled", 160, 116, {44, 54, 44, 44},
                  [col](Canvas& c) { Button(c, col, Press::Disabled, false); });
        // The round buttons are not sliced, as stretching would spoil their outline, and they come
        // in two states, without a disabled one.
        const std::string r = std::string("button_round_") + name;
        Add(book, r, 120, 128, [col](Canvas& c) { Button(c, col, Press::Normal, true); });
        Add(book, r + "_pressed", 120, 128, [col](Canvas& c) { Button(c, col, Press::Pressed, true); });
    }

    AddSliced(book, "bar_back", 120, 44, {22, 22, 22, 22}, BarBack);
    AddSliced(book, "bar_fill", 120, 34, {17, 17, 17, 17}, [](Canvas& c) { BarFill(c, style::GREEN); });
    AddSliced(book, "bar_fill_gold", 120, 34, {17, 17, 17, 17}, [](Canvas& c) { BarFill(c, style::GOLD); });
    AddSliced(book, "bar_fill_red", 120, 34, {17, 17, 17, 17}, [](Canvas& c) { BarFill(c, style::RED); });
    AddSliced(book, "bar_fill_white", 120, 34, {17, 17, 17, 17}, [](Canvas& c) {
        BarFill(c, Rgba{0.92, 0.92, 0.92, 1});
    });

    AddSliced(book, "day_cell", 150, 180, {44, 50, 44, 44}, [](Canvas& c) { DayCell(c, 0); });
    AddSliced(book, "day_cell_today", 150, 180, {44, 50, 44, 44}, [](Canvas& c) { DayCell(c, 1); });
    AddSliced(book, "day_cell_taken", 150, 180, {44, 50, 44, 44}, [](Canvas& c) { DayCell(c, 2); });
    AddSliced(book, "mission_row", 200, 128, {48, 48, 48, 44}, MissionRow);
    AddSliced(book, "mission_step", 56, 24, {12, 12, 12, 12}, Step);
    Add(book, "badge_dot", 40, 40, Dot);

    {
        // The pivot is the fingertip, so placing the hand places the touch it shows.
        Sprite hand = Paint("Images/UI/hand", 140, 190, 100.0, Hand);
        // The fingertip is at pixel (46, 18) from the top left. Pivots count from the bottom,
        // hence 1 − 18/190, about 0.905; 46/140 is about 0.329. The divisors must match the canvas
        // size given to Paint.
        hand.PivotX = 46.0 / 140.0;
        hand.PivotY = 1.0 - 18.0 / 190.0;
        book.Add(ATLAS, std::move(hand));
    }
    Add(book, "swoosh_1", 120, 40, [](Canvas& c) { Swoosh(c, 104); });
    Add(book, "swoosh_2", 100, 40, [](Canvas& c) { Swoosh(c, 84); });
    Add(book, "swoosh_3", 80, 40, [](Canvas& c) { Swoosh(c, 64); });
    Add(book, "slide_bar", 400, 56, SlideBar);
    Add(book, "tut_arrow", 80, 100, TutArrow);
    Add(book, "ripple_circle", 128, 128, RippleCircle);
    AddSliced(book, "ripple_rect", 128, 96, {40, 40, 40, 40}, RippleRect);

    Add(book, "shine", 80, 200, Shine);
    Add(book, "glow", 128, 128, Glow);
    AddSliced(book, "highlight", 160, 140, {56, 56, 56, 56}, Highlight);
    Add(book, "spotlight", 320, 110, Spotlight);
    Add(book, "circle", 128, 128, SolidCircle);
    // Filled with cairo_paint rather than a shape, so the pixels are opaque white right up to the
    // edge.
    Add(book, "white", 4, 4, [](Canvas& c) {
        SetColor(c.Cr(), style::WHITE);
        cairo_paint(c.Cr());
    });
    Add(book, "logo", 700, 230, Logo);
}

}  // namespace qv::bake
