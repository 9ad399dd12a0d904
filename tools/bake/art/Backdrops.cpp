// The eight backdrops, 1024 × 1280 px at 100 px per unit (10.24 × 12.8 units, wider than the 7.2 design width
// so wider screens stay covered). The lowest GROUND px are the ground strip the balls bounce on. Light skies
// stay mid-blue at the top for the white HUD text and pale in the middle for the grey start prompt.

#include <cmath>
#include <string>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Draw.h"
#include "tools/bake/art/Scenery.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

using namespace scenery;

constexpr int W = 1024;
constexpr int H = 1280;
// Row 1120, since y grows downwards. Things that stand in the landscape have their feet near or
// above this row, and the ground strip is painted from here down.
constexpr double GROUND_TOP = H - 160;

// The rectangle fills the whole canvas, but the gradient is stretched only over the visible sky.
// The middle colour is therefore reached at 0.55 × 1120 = row 616 and the horizon colour at the
// ground's edge.
void Sky(cairo_t* cr, const Rgba& top, const Rgba& mid, const Rgba& horizon) {
    cairo_rectangle(cr, 0, 0, W, H);
    SetLinear(cr, 0, 0, 0, GROUND_TOP, {{0.0, top}, {0.55, mid}, {1.0, horizon}});
    cairo_fill(cr);
}

const GroundLook GRASS{Rgba::Hex(0x7CD34B), Rgba::Hex(0x4FA83A), Rgba::Hex(0xB98052), Rgba::Hex(0x8A5A36),
                       Rgba::Hex(0x3C6B2A)};

void Meadow(cairo_t* cr) {  // bg_0: sunny meadow
    // A fixed seed gives the scene its own repeatable number sequence. The flowers draw from it
    // before the ground does, so adding or removing a flower also changes what Ground receives.
    Rng rng(100);
    Sky(cr, Rgba::Hex(0x4AA8EC), Rgba::Hex(0x9FD8FA), Rgba::Hex(0xE4F6FF));
    Sun(cr, 720, 340, 66, Rgba::Hex(0xFFD84A), Rgba{1, 0.95, 0.6, 0.45});
    Cloud(cr, 300, 340, 1.1, style::WHITE, Rgba::Hex(0xD6ECFA));
    Cloud(cr, 640, 470, 0.8, style::WHITE, Rgba::Hex(0xD6ECFA));
    Cloud(cr, 260, 640, 0.6, style::WHITE, Rgba::Hex(0xD6ECFA), 0.9);
    Cloud(cr, 780, 700, 0.7, style::WHITE, Rgba::Hex(0xD6ECFA), 0.9);
    // Scenes are painted from back to front: the far hills come first, then the near ones, then
    // the trees that stand on them.
    Hills(cr, W, 900, H, 60, 1.3, 0.4, Rgba::Hex(0xA8E08E), Rgba::Hex(0x86CC6E), Rgba::Hex(0x74B35E));
    Hills(cr, W, 1010, H, 50, 1.8, 2.2, Rgba::Hex(0x84D25C), Rgba::Hex(0x5DB447), Rgba::Hex(0x4E9A3C));
    RoundTree(cr, 250, 985, 1.0, Rgba::Hex(0x4FB848), Rgba::Hex(0x9A6334));
    RoundTree(cr, 330, 1000, 0.75, Rgba::Hex(0x5CC24F), Rgba::Hex(0x9A6334));
    RoundTree(cr, 770, 1000, 1.15, Rgba::Hex(0x4FB848), Rgba::Hex(0x9A6334));
    // Flowers dotted over the near hill.
    for (int i = 0; i < 22; ++i) {
        // A flower reaches 9 px from its centre (petals 5 px out with a radius of 4), so the
        // lowest ends at row 1114, just above the ground strip.
        const double x = rng.Range(20, W - 20), y = rng.Range(1050, 1105);
        // The colour comes from the index and not from the generator, so white, yellow and pink
        // take turns evenly.
        const Rgba petal =
            i % 3 == 0 ? Rgba::Hex(0xFFFFFF) : (i % 3 == 1 ? Rgba::Hex(0xFFE14D) : Rgba::Hex(0xFF8FB8));
        for (int p = 0; p < 5; ++p) {
            // Five petals stand 72 degrees apart around the centre.
            const double a = p * 2 * M_PI / 5;
            Fill(
                cr, [&](cairo_t* k) { path::Circle(k, x + 5 * std::cos(a), y + 5 * std::sin(a), 4); }, petal);
        }
        // The centre goes on last, to cover the inner ends of the petals.
        Fill(
            cr, [&](cairo_t* k) { path::Circle(k, x, y, 3); }, Rgba::Hex(0xFFA62B));
    }
    Ground(cr, rng, W, H, GROUND_TOP, GRASS);
}

// Builds a row of houses from left to right, each with its own random width, height and lit
// windows. It starts 20 px outside the canvas and runs past the right edge, so no gap shows at
// either side.
void Skyline(cairo_t* cr, Rng& rng, double baseY, const Rgba& body, const Rgba& window) {
    double x = -20;
    while (x < W + 20) {
        // Width is drawn before height, as declarators are evaluated in order; swapping them would
        // change the town.
        const double bw = rng.Range(60, 120), bh = rng.Range(120, 300);
        // The body runs 40 px below baseY, so its lower rounded corners can disappear behind
        // whatever is painted in front.
        PathFn b = [=](cairo_t* k) { path::RoundRect(k, x, baseY - bh, bw, bh + 40, 10); };
        Fill(cr, b, body);
        Stroke(cr, b, body.Darker(0.35), 3);
        for (double wy = baseY - bh + 20; wy < baseY - 16; wy += 30) {
            // Windows are 12 px wide and stop at least 10 px short of the right wall. A 60 px
            // house gets one column, at offset 14; a 120 px house gets four, at 14, 38, 62 and 86.
            for (double wx = x + 14; wx < x + bw - 22; wx += 24) {
                // About 45 % of the windows are lit. The number is drawn for dark ones too, so the
                // sequence depends only on the size of the house.
                if (rng.Range(0, 1) < 0.45) {
                    Fill(
                        cr, [=](cairo_t* k) { path::RoundRect(k, wx, wy, 12, 16, 3); }, window);
                }
            }
        }
        // The step runs from a 6 px overlap to a 10 px gap. With houses at least 60 px wide, x
        // always advances and the loop ends.
        x += bw + rng.Range(-6, 10);
    }
}

void NightTown(cairo_t* cr) {  // bg_1: night over a little town
    Rng rng(101);
    Sky(cr, Rgba::Hex(0x121845), Rgba::Hex(0x2A2C73), Rgba::Hex(0x59479A));
    Stars(cr, rng, 170, W, 0, 900);
    Moon(cr, 700, 330, 60);
    Cloud(cr, 300, 520, 0.9, Rgba::Hex(0x4A4A90), Rgba::Hex(0x393979), 0.8);
    Cloud(cr, 760, 660, 0.6, Rgba::Hex(0x4A4A90), Rgba::Hex(0x393979), 0.7);
    Hills(cr, W, 890, H, 70, 1.1, 1.2, Rgba::Hex(0x352F77), Rgba::Hex(0x2A2563), Rgba::Hex(0x231E52));
    // The town goes between the two hill layers: its walls end at row 1070 + 40 = 1110, and the
    // near hills are painted over their feet.
    Skyline(cr, rng, 1070, Rgba::Hex(0x2C2A66), Rgba::Hex(0xFFD77A, 0.9));
    Hills(cr, W, 1060, H, 24, 2.2, 0.7, Rgba::Hex(0x24476A), Rgba::Hex(0x1C3856), Rgba::Hex(0x16304A));
    Ground(cr, rng, W, H, GROUND_TOP,
           GroundLook{Rgba::Hex(0x3C8A5A), Rgba::Hex(0x2A6746), Rgba::Hex(0x4A3A66), Rgba::Hex(0x30264A),
                      Rgba::Hex(0x1B1638)});
}

// Draws a flat-topped rock, w wide at the top and 40 px wider on each side at the base, with
// darker bands and a shaded right side.
void Mesa(cairo_t* cr, double x, double w, double top, double base, const Rgba& color) {
    PathFn m = [=](cairo_t* k) {
        path::RoundPolygon(
            k, {{x - w / 2 - 40, base}, {x - w / 2, top}, {x + w / 2, top}, {x + w / 2 + 40, base}}, 10);
    };
    Fill(cr, m, color);
    cairo_save(cr);
    // A path function adds to the current path, so the path is emptied first; otherwise leftovers
    // would become part of the clip.
    cairo_new_path(cr);
    m(cr);
    cairo_clip(cr);
    for (int i = 1; i < 4; ++i) {
        // The bands sit at a quarter, half and three quarters of the height: rows 870, 940 and
        // 1010 for a rock from 800 to 1080. They are drawn too wide on purpose, and the clip trims
        // them to the slanted sides.
        const double y = top + (base - top) * i / 4.0;
        cairo_rectangle(cr, x - w, y, w * 2, 10);
    }
    SetColor(cr, color.Darker(0.12));
    cairo_fill(cr);
    cairo_rectangle(cr, x + w * 0.15, top, w, base - top);
    SetColor(cr, color.Darker(0.1).WithAlpha(0.6));
    cairo_fill(cr);
    // The clip ends before the outline is drawn, since under it only the inner half of the stroke
    // would show.
    cairo_restore(cr);
    Stroke(cr, m, color.Darker(0.4), 4);
}

// The trunk, both arms and their joints form a single path, so they share one outline and one
// gradient.
void Cactus(cairo_t* cr, double x, double groundY, double s) {
    const Rgba green = Rgba::Hex(0x4DB35A), line = Rgba::Hex(0x26663A);
    PathFn body = [=](cairo_t* k) {
        path::Capsule(k, x, groundY - 60 * s, 30 * s, 130 * s);
        path::Capsule(k, x - 30 * s, groundY - 80 * s, 20 * s, 56 * s);
        path::Capsule(k, x + 30 * s, groundY - 96 * s, 20 * s, 50 * s);
        path::RoundRect(k, x - 40 * s, groundY - 66 * s, 40 * s, 18 * s, 9 * s);
        path::RoundRect(k, x, groundY - 80 * s, 40 * s, 18 * s, 9 * s);
    };
    // The outline is stroked before the fill, the reverse of the other shapes. The fill then hides
    // the inner half of the line and the seams where the parts overlap, leaving a 3 * s edge
    // around the whole silhouette.
    cairo_new_path(cr);
    body(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, 6 * s);
    cairo_stroke(cr);
    // cairo_stroke has consumed the path, so it has to be built again for the fill.
    cairo_new_path(cr);
    body(cr);
    SetLinear(cr, x - 30 * s, 0, x + 30 * s, 0, {{0.0, green.Lighter(0.2)}, {1.0, green.Darker(0.15)}});
    cairo_fill(cr);
}

void Desert(cairo_t* cr) {  // bg_2: warm desert afternoon
    // Only the ground uses this generator; everything else in the scene stands at fixed
    // coordinates.
    Rng rng(102);
    Sky(cr, Rgba::Hex(0x5FB0E8), Rgba::Hex(0xFFD7A6), Rgba::Hex(0xFFEFD6));
    Sun(cr, 330, 470, 70, Rgba::Hex(0xFFB547), Rgba{1, 0.8, 0.5, 0.5});
    Cloud(cr, 700, 300, 0.9, style::WHITE, Rgba::Hex(0xFFE2CC), 0.95);
    Cloud(cr, 560, 560, 0.6, style::WHITE, Rgba::Hex(0xFFE2CC), 0.85);
    Mesa(cr, 720, 240, 800, 1080, Rgba::Hex(0xE8875A));
    Mesa(cr, 250, 150, 880, 1080, Rgba::Hex(0xF09A66));
    Hills(cr, W, 1040, H, 26, 1.4, 0.3, Rgba::Hex(0xF6CF8E), Rgba::Hex(0xEDB874), Rgba::Hex(0xD49A58));
    Cactus(cr, 230, 1090, 0.9);
    Cactus(cr, 810, 1085, 1.1);
    Cactus(cr, 520, 1070, 0.55);
    Ground(cr, rng, W, H, GROUND_TOP,
           GroundLook{Rgba::Hex(0xF7D08A), Rgba::Hex(0xE4AE60), Rgba::Hex(0xD99A55), Rgba::Hex(0xB3733A),
                      Rgba::Hex(0x8A5526), 0.4});
}

// Draws a stick and a disc with a spiral, all scaled by s. The disc's lower edge is 106 * s above
// the ground and the stick reaches up to 120 * s, so the disc, painted later, hides the joint.
void Lollipop(cairo_t* cr, double x, double groundY, double s, const Rgba& candy) {
    PathFn stick = [=](cairo_t* k) {
        path::RoundRect(k, x - 5 * s, groundY - 120 * s, 10 * s, 124 * s, 5 * s);
    };
    Fill(cr, stick, Rgba::Hex(0xFFFFFF));
    Stroke(cr, stick, Rgba::Hex(0xC9A3B8), 3 * s);
    PathFn disc = [=](cairo_t* k) { path::Circle(k, x, groundY - 150 * s, 44 * s); };
    Fill(cr, disc, Rgba::Hex(0xFFFFFF));
    cairo_save(cr);
    cairo_new_path(cr);
    disc(cr);
    // Keeps the spiral inside the disc, as its last turn runs slightly over the rim.
    cairo_clip(cr);
    cairo_new_path(cr);
    // Three full turns, with the radius growing by 2.4 * s per radian. It ends at about 45 * s,
    // just past the disc's 44 * s. Turns lie about 15 * s apart, so the 10 * s line leaves some 5
    // * s of white between them.
    for (double a = 0; a < 6 * M_PI; a += 0.05) {
        const double r = a * 2.4 * s;
        // With no current point, the first cairo_line_to acts as a move, so the spiral needs no
        // separate start.
        cairo_line_to(cr, x + r * std::cos(a), groundY - 150 * s + r * std::sin(a));
    }
    SetColor(cr, candy);
    cairo_set_line_width(cr, 10 * s);
    cairo_stroke(cr);
    cairo_restore(cr);
    Gloss(cr, disc, 0.5);
    // The rim is stroked last and without the clip, so it covers the cut ends of the spiral at
    // full width.
    Stroke(cr, disc, candy.Darker(0.35), 4 * s);
}

void Candy(cairo_t* cr) {  // bg_3: pale candy land (the one light sky under grey HUD text)
    Rng rng(103);
    Sky(cr, Rgba::Hex(0xFFE6F2), Rgba::Hex(0xFFF1EC), Rgba::Hex(0xFFF8E8));
    for (int i = 0; i < 18; ++i) {
        const double x = rng.Range(0, W), y = rng.Range(80, 760), r = rng.Range(10, 26);
        Fill(
            cr, [&](cairo_t* k) { path::Circle(k, x, y, r); }, Rgba{1, 1, 1, 0.45});
    }
    Cloud(cr, 300, 300, 1.0, style::WHITE, Rgba::Hex(0xFCE0EE));
    Cloud(cr, 740, 430, 0.85, style::WHITE, Rgba::Hex(0xFCE0EE));
    Cloud(cr, 520, 640, 0.55, style::WHITE, Rgba::Hex(0xFCE0EE), 0.9);
    Hills(cr, W, 920, H, 70, 1.2, 1.0, Rgba::Hex(0xFFC4DD), Rgba::Hex(0xFFA9CC), Rgba::Hex(0xE987B0));
    Hills(cr, W, 1030, H, 40, 1.7, 3.0, Rgba::Hex(0xC3F2DE), Rgba::Hex(0x9EE6C8), Rgba::Hex(0x6FC7A4));
    Lollipop(cr, 250, 1060, 0.9, Rgba::Hex(0xFF6FA8));
    Lollipop(cr, 790, 1070, 1.1, Rgba::Hex(0x7FB8FF));
    Lollipop(cr, 600, 1040, 0.6, Rgba::Hex(0xFFB23F));
    // The sprinkles have their own generator, so they stay where they are however many numbers the
    // ground takes from the other one.
    Rng sprinkles(203);
    Ground(cr, rng, W, H, GROUND_TOP,
           GroundLook{Rgba::Hex(0xFF9EC7), Rgba::Hex(0xE9779F), Rgba::Hex(0xC98B5E), Rgba::Hex(0x9C6438),
                      Rgba::Hex(0x7E4A2C)});
    const Rgba colors[] = {Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFE14D), Rgba::Hex(0x6FD3FF),
                           Rgba::Hex(0x8CE06B)};
    for (int i = 0; i < 60; ++i) {
        // The sprinkles lie in a band from row 1130 to 1154, near the top of the ground strip, so
        // they must be painted after it.
        const double x = sprinkles.Range(0, W), y = sprinkles.Range(GROUND_TOP + 10, GROUND_TOP + 34);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Half a turn is enough, because a capsule looks the same after 180 degrees. The save and
        // restore around it keep one sprinkle's shift and rotation from adding to the next.
        cairo_rotate(cr, sprinkles.Range(0, M_PI));
        Fill(
            cr, [](cairo_t* k) { path::Capsule(k, 0, 0, 4, 12); }, colors[i % 4]);
        cairo_restore(cr);
    }
}

// Draws a curved trunk, six leaves and two nuts. With flip set, d becomes -1 and mirrors the lean
// of the trunk; the crown then follows the trunk's end.
void Palm(cairo_t* cr, double x, double groundY, double s, bool flip) {
    const double d = flip ? -1 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, x, groundY);
    cairo_curve_to(cr, x + d * 10 * s, groundY - 120 * s, x + d * 40 * s, groundY - 200 * s, x + d * 60 * s,
                   groundY - 260 * s);
    SetColor(cr, Rgba::Hex(0x7A4B26));
    cairo_set_line_width(cr, 26 * s);
    // The path is kept so the same curve can be stroked twice: 26 * s dark, then 18 * s lighter,
    // which leaves a dark edge of 4 * s on each side.
    cairo_stroke_preserve(cr);
    SetColor(cr, Rgba::Hex(0xB07A45));
    cairo_set_line_width(cr, 18 * s);
    cairo_stroke(cr);
    const double tx = x + d * 60 * s, ty = groundY - 262 * s;
    for (int i = 0; i < 6; ++i) {
        // The angles run from -160 to -20 degrees in steps of 28. Negative angles point up, since
        // y grows downwards.
        const double a = (-160 + i * 28) * M_PI / 180.0;
        // Tips lie on a flattened ellipse moved down by 40 * s, which makes the outer leaves
        // droop. The first tip ends about 16 * s below the crown, while the fourth, at -76
        // degrees, ends about 28 * s above it.
        const double ex = tx + std::cos(a) * 120 * s, ey = ty + std::sin(a) * 70 * s + 40 * s;
        PathFn leaf = [=](cairo_t* k) {
            cairo_move_to(k, tx, ty);
            // One curve runs out to the tip along the upper edge and the next returns along the
            // lower one, ending 6 * s under the start so the leaf has some thickness at its base.
            cairo_curve_to(k, tx + (ex - tx) * 0.4, ty - 50 * s, ex, ey - 30 * s, ex, ey);
            cairo_curve_to(k, ex - (ex - tx) * 0.2, ey - 10 * s, tx + (ex - tx) * 0.3, ty - 10 * s, tx,
                           ty + 6 * s);
            cairo_close_path(k);
        };
        Fill(cr, leaf, Rgba::Hex(0x3FBF5A));
        Stroke(cr, leaf, Rgba::Hex(0x1F7A3A), 3 * s);
    }
    // The nuts are painted after the leaves to cover the point where they meet.
    Fill(
        cr, [=](cairo_t* k) { path::Circle(k, tx - 8 * s, ty + 8 * s, 10 * s); }, Rgba::Hex(0x7A4B26));
    Fill(
        cr, [=](cairo_t* k) { path::Circle(k, tx + 8 * s, ty + 10 * s, 10 * s); }, Rgba::Hex(0x8C5A2E));
}

void Beach(cairo_t* cr) {  // bg_4: seaside
    Rng rng(104);
    Sky(cr, Rgba::Hex(0x3FA8EA), Rgba::Hex(0x9EDCFC), Rgba::Hex(0xE0F6FF));
    Sun(cr, 300, 330, 58, Rgba::Hex(0xFFE25A), Rgba{1, 0.95, 0.6, 0.4});
    Cloud(cr, 700, 470, 1.0, style::WHITE, Rgba::Hex(0xD2ECFA));
    Cloud(cr, 380, 560, 0.6, style::WHITE, Rgba::Hex(0xD2ECFA), 0.9);
    // Sea from the horizon down to the sand, with bright wave lines.
    cairo_rectangle(cr, 0, 900, W, GROUND_TOP - 900 + 20);
    // The colour reaches its end at the ground's edge, but the water extends 20 px further, so no
    // sky can show through at the join.
    SetLinear(cr, 0, 900, 0, GROUND_TOP, {{0.0, Rgba::Hex(0x2E9FD8)}, {1.0, Rgba::Hex(0x5CCBEA)}});
    cairo_fill(cr);
    Fill(
        cr, [](cairo_t* k) { path::Ellipse(k, 700, 902, 130, 26); }, Rgba::Hex(0x6FBF6A));
    // A thin bright line marks the horizon. It comes after the green ellipse and so crosses it.
    Fill(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 900, W, 4); }, Rgba{1, 1, 1, 0.6});
    for (int i = 0; i < 16; ++i) {
        // The rows 930 to 1060 keep the wave lines below the horizon and above the sand painted
        // next.
        const double x = rng.Range(0, W), y = rng.Range(930, 1060), w = rng.Range(30, 80);
        Fill(
            cr, [=](cairo_t* k) { path::Capsule(k, x, y, w, 5); }, Rgba{1, 1, 1, 0.5});
    }
    Hills(cr, W, 1090, H, 12, 1.0, 0.5, Rgba::Hex(0xFBE3A6), Rgba::Hex(0xF5D28A), Rgba::Hex(0xE0B46A));
    Palm(cr, 200, 1110, 1.0, false);
    Palm(cr, 840, 1110, 0.85, true);
    Ground(cr, rng, W, H, GROUND_TOP,
           GroundLook{Rgba::Hex(0xFBE0A0), Rgba::Hex(0xEBC27A), Rgba::Hex(0xF0C983), Rgba::Hex(0xC9995A),
                      Rgba::Hex(0x9A6C36), 0.3});
    // A starfish and a shell in the sand.
    cairo_save(cr);
    // The star is built around the origin, so moving and turning the canvas sets its place and
    // tilt. Row 1200 is well inside the ground strip, which has to be painted before it.
    cairo_translate(cr, 300, GROUND_TOP + 80);
    cairo_rotate(cr, 0.3);
    PathFn star = [](cairo_t* k) { path::Star(k, 0, 0, 5, 22, 10); };
    Fill(cr, star, Rgba::Hex(0xFF8A5C));
    Stroke(cr, star, Rgba::Hex(0xC2522E), 3);
    cairo_restore(cr);
    PathFn shell = [](cairo_t* k) { path::Ellipse(k, 760, GROUND_TOP + 100, 20, 15); };
    Fill(cr, shell, Rgba::Hex(0xFFD1E0));
    Stroke(cr, shell, Rgba::Hex(0xC98AA0), 3);
}

void NightForest(cairo_t* cr) {  // bg_5: forest under the moon
    Rng rng(105);
    Sky(cr, Rgba::Hex(0x0D2140), Rgba::Hex(0x1B4A6A), Rgba::Hex(0x2E6E7E));
    Stars(cr, rng, 150, W, 0, 850);
    Moon(cr, 320, 340, 70);
    Hills(cr, W, 900, H, 80, 1.0, 2.0, Rgba::Hex(0x1E4B5E), Rgba::Hex(0x173D4E), Rgba::Hex(0x12323F));
    // The far row has nine trees, spaced 120 px apart before the random shift, from x 40 to x
    // 1000. The near hills and the two larger pines follow, so they overlap this row.
    for (int i = 0; i < 9; ++i) {
        Pine(cr, 40 + i * 120 + rng.Range(-20, 20), 1000 + rng.Range(-10, 10), rng.Range(0.7, 0.95),
             Rgba::Hex(0x1D5A56), Rgba::Hex(0x0F3336), false);
    }
    Hills(cr, W, 1070, H, 22, 2.0, 1.0, Rgba::Hex(0x1E5A48), Rgba::Hex(0x16463A), Rgba::Hex(0x10382E));
    Pine(cr, 220, 1100, 1.15, Rgba::Hex(0x236B55), Rgba::Hex(0x0F3A2E), false);
    Pine(cr, 810, 1105, 1.3, Rgba::Hex(0x236B55), Rgba::Hex(0x0F3A2E), false);
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Range(0, W), y = rng.Range(700, 1100), r = rng.Range(2, 4);
        // Each light is a faint halo four times as wide as its core, 8 to 16 px in radius, with
        // the bright core painted over it.
        Fill(
            cr, [&](cairo_t* k) { path::Circle(k, x, y, r * 4); }, Rgba{1, 0.95, 0.4, 0.12});
        Fill(
            cr, [&](cairo_t* k) { path::Circle(k, x, y, r); }, Rgba{1, 0.98, 0.6, 0.9});
    }
    Ground(cr, rng, W, H, GROUND_TOP,
           GroundLook{Rgba::Hex(0x3E8F5C), Rgba::Hex(0x2B6A45), Rgba::Hex(0x3F3256), Rgba::Hex(0x2A2140),
                      Rgba::Hex(0x14231E)});
}

const GroundLook SNOW{Rgba::Hex(0xF6FBFF), Rgba::Hex(0xCFE2F5), Rgba::Hex(0xDCEAF8), Rgba::Hex(0xA9C3E0),
                      Rgba::Hex(0x6F8DB8)};

void WinterDay(cairo_t* cr) {  // bg_6: snowy valley by day
    Rng rng(106);
    Sky(cr, Rgba::Hex(0x5AB4EE), Rgba::Hex(0xB8E2FB), Rgba::Hex(0xEEF9FF));
    Sun(cr, 720, 330, 54, Rgba::Hex(0xFFF0A0), Rgba{1, 1, 0.85, 0.45});
    Cloud(cr, 300, 360, 0.95, style::WHITE, Rgba::Hex(0xDCEBF7));
    Cloud(cr, 700, 540, 0.65, style::WHITE, Rgba::Hex(0xDCEBF7), 0.9);
    // The mountains go in before the hills and pines, which then overlap their lower slopes.
    Mountains(cr, {{200, 720}, {520, 640}, {860, 740}}, 1000, Rgba::Hex(0xB9D3EE), Rgba::Hex(0x93B4DC),
              Rgba::Hex(0x6D8FC0), Rgba{1, 1, 1, 0.95});
    Hills(cr, W, 1000, H, 40, 1.4, 0.9, Rgba::Hex(0xF4FAFF), Rgba::Hex(0xDCEAF8), Rgba::Hex(0xA9C3E0));
    Pine(cr, 240, 1060, 1.0, Rgba::Hex(0x3E9C7A), Rgba::Hex(0x1E5A47), true);
    Pine(cr, 330, 1075, 0.7, Rgba::Hex(0x46A884), Rgba::Hex(0x1E5A47), true);
    Pine(cr, 790, 1070, 1.2, Rgba::Hex(0x3E9C7A), Rgba::Hex(0x1E5A47), true);
    Hills(cr, W, 1095, H, 14, 2.0, 2.0, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE6F0FA), Rgba::Hex(0xB8CDE4));
    Ground(cr, rng, W, H, GROUND_TOP, SNOW);
}

// Curtains of light: thin vertical strips that fade in and out, following a slow wave.
void Aurora(cairo_t* cr, double y, double amp, double height, const Rgba& color) {
    // The strips are 4 px wide and the step is 4 px, so they meet without overlapping; overlaps
    // would show as brighter lines. The range goes a little past both sides of the canvas.
    for (int x = -4; x < W + 4; x += 4) {
        // Two sine waves of different length keep the curtain from looking regular. With y 330 and
        // amp 60, the top edge stays between rows 252 and 408.
        const double top = y + amp * std::sin(x / 170.0) + 18 * std::sin(x / 53.0 + 1.3);
        // The strength swings between 0.1 and 1, so the brightest part of a strip has an alpha
        // from 0.032 to 0.32 and the curtain never vanishes completely.
        const double strength = 0.55 + 0.45 * std::sin(x / 97.0 + 0.4);
        cairo_rectangle(cr, x, top, 4, height);
        // The gradient is set anew for each strip because it has to follow that strip's top. It is
        // clear at both ends and strongest a quarter of the way down, 55 px for a height of 220.
        SetLinear(cr, 0, top, 0, top + height,
                  {{0.0, color.WithAlpha(0.0)},
                   {0.25, color.WithAlpha(0.32 * strength)},
                   {1.0, color.WithAlpha(0.0)}});
        cairo_fill(cr);
    }
}

void WinterNight(cairo_t* cr) {  // bg_7: snowy night with an aurora
    Rng rng(107);
    Sky(cr, Rgba::Hex(0x0B1436), Rgba::Hex(0x1B2A66), Rgba::Hex(0x3A4C8F));
    Stars(cr, rng, 160, W, 0, 880);
    // The translucent curtains go over the stars, which still shine through, and the moon is
    // painted on top of both.
    Aurora(cr, 330, 60, 220, Rgba::Hex(0x5CFFB0));
    Aurora(cr, 430, 40, 160, Rgba::Hex(0x6AD8FF));
    Moon(cr, 720, 320, 46);
    Mountains(cr, {{180, 830}, {540, 790}, {880, 850}}, 1010, Rgba::Hex(0x4A5C9C), Rgba::Hex(0x3A4A88),
              Rgba::Hex(0x27336A), Rgba::Hex(0x9AAAD8));
    Hills(cr, W, 1010, H, 36, 1.4, 0.9, Rgba::Hex(0xB7C8EE), Rgba::Hex(0x94A8D8), Rgba::Hex(0x6E82BC));
    Pine(cr, 240, 1065, 1.0, Rgba::Hex(0x24606A), Rgba::Hex(0x12343E), true);
    Pine(cr, 800, 1070, 1.2, Rgba::Hex(0x24606A), Rgba::Hex(0x12343E), true);
    // A cabin with a lit window.
    PathFn cabin = [](cairo_t* k) { path::RoundRect(k, 640, 1010, 110, 80, 6); };
    Fill(cr, cabin, Rgba::Hex(0x7A4E3A));
    Stroke(cr, cabin, Rgba::Hex(0x3E2418), 3);
    // The roof spans 625 to 765 over walls from 640 to 750, so the eaves stick out 15 px on each
    // side. Its lower edge at 1018 covers the rounded wall tops at 1010.
    PathFn roof = [](cairo_t* k) { path::RoundPolygon(k, {{625, 1018}, {695, 960}, {765, 1018}}, 8); };
    Fill(cr, roof, Rgba::Hex(0xF2F6FF));
    Stroke(cr, roof, Rgba::Hex(0x6E82BC), 3);
    Fill(
        cr, [](cairo_t* k) { path::RoundRect(k, 680, 1032, 30, 26, 4); }, Rgba::Hex(0xFFD66B));
    Stroke(
        cr, [](cairo_t* k) { path::RoundRect(k, 680, 1032, 30, 26, 4); }, Rgba::Hex(0x3E2418), 3);
    Hills(cr, W, 1098, H, 12, 2.0, 2.0, Rgba::Hex(0xC9D6F2), Rgba::Hex(0xAFC0E6), Rgba::Hex(0x8096CC));
    Ground(cr, rng, W, H, GROUND_TOP,
           GroundLook{Rgba::Hex(0xD3DEF6), Rgba::Hex(0xA8B8E2), Rgba::Hex(0xB2C1E6), Rgba::Hex(0x8596C8),
                      Rgba::Hex(0x4A5A92)});
}

}  // namespace

void BakeBackdrops(ArtBook& book) {
    using Scene = void (*)(cairo_t*);
    // The position in this array is the number in the sprite path and atlas name, so reordering
    // the entries would swap the backdrops under their ids.
    const Scene scenes[8] = {Meadow, NightTown, Desert, Candy, Beach, NightForest, WinterDay, WinterNight};
    for (int i = 0; i < 8; ++i) {
        const std::string id = std::to_string(i);
        // Each backdrop has an atlas to itself. With padding it takes 1028 × 1284 px, within the
        // packer's limit, and is cut into six strips: five of 216 rows and one of 204.
        book.Add("bg_" + id, Paint("Images/Background/bg_" + id, W, H, 100.0,
                                   [&scenes, i](Canvas& c) { scenes[i](c.Cr()); }));
    }
}

}  // namespace qv::bake
