// UI icons, 96 × 96 px at 100 px per unit: bold outlined stickers that read at phone size.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Draw.h"
#include "tools/bake/art/Emblems.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

// Default outline width in pixels. A stroke is centred on its path, so half of it, 2.5 px, falls
// outside the shape.
constexpr double LINE = 5.0;
// Canvas side in pixels, also used to mirror the arrow. The shapes below use literal coordinates
// for a 96 px canvas, so changing this alone resizes the canvas but not the drawings.
constexpr double S = 96.0;

// The sticker every icon shape is drawn with.
void Piece(cairo_t* cr, const PathFn& shape, const Rgba& color, double shadow = 3) {
    // Passing 0 leaves the shadow out, for parts that sit on top of other parts of the same icon.
    if (shadow > 0) Shadow(cr, shape, 0, shadow, 2.5, style::SHADOW);
    Sticker(cr, shape, StickerStyle{color, style::INK, LINE, 0.3, 0.22, 0.35});
}

// A plainer piece without shadow, for details laid on a larger one. The ink goes on after the
// fill, so it covers the fill's edge and its inner half narrows the visible colour.
void Flat(cairo_t* cr, const PathFn& shape, const Rgba& color, double line = LINE) {
    Fill(cr, shape, color);
    Stroke(cr, shape, style::INK, line);
}

void Coin(cairo_t* cr) {
    PathFn disc = [](cairo_t* k) { path::Circle(k, 48, 48, 36); };
    Shadow(cr, disc, 0, 3, 2.5, style::SHADOW);
    cairo_new_path(cr);
    disc(cr);
    // The gradient starts at (36, 34), up and left of the disc's centre at (48, 48), so the light
    // seems to come from the top left.
    SetRadial(cr, 36, 34, 2, 48, 48, 36,
              {{0.0, Rgba::Hex(0xFFF4A8)}, {0.6, style::GOLD}, {1.0, style::GOLD_DARK}});
    cairo_fill(cr);
    Stroke(
        cr, [](cairo_t* k) { path::Circle(k, 48, 48, 26); }, style::GOLD_DARK, 3);
    Fill(
        cr, [](cairo_t* k) { path::Star(k, 48, 49, 5, 17, 7.5); }, style::GOLD_DARK);
    Gloss(cr, disc, 0.45);
    // The outline goes last, so the edges of the gold and the gloss end under the ink.
    Stroke(cr, disc, style::GOLD_INK, LINE);
}

void Gear(cairo_t* cr) {
    PathFn gear = [](cairo_t* k) { EmblemPath(k, Emblem::Gear, 48, 48, 38); };
    // Even-odd filling keeps the gear's centre hole open whichever way its outlines run. The rule
    // is context state, so it goes back to winding, cairo's default, before anything else is
    // drawn.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Piece(cr, gear, Rgba::Hex(0x9AA6C4));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void Shop(cairo_t* cr) {
    // The end angle is above the start, so cairo lowers it by a full turn and sweeps from 0 to
    // minus pi. With y down that is the upper half: from (63, 38) over (48, 23) to (33, 38).
    Stroke(
        cr, [](cairo_t* k) { cairo_arc_negative(k, 48, 38, 15, 0, M_PI); }, style::INK, 11);
    Stroke(
        cr, [](cairo_t* k) { cairo_arc_negative(k, 48, 38, 15, 0, M_PI); }, Rgba::Hex(0xFFE9C4), 4);
    // The bag starts at y 36 and comes after the handle, so it hides the handle's open ends at y
    // 38.
    PathFn bag = [](cairo_t* k) { path::RoundPolygon(k, {{18, 36}, {78, 36}, {84, 84}, {12, 84}}, 8); };
    Piece(cr, bag, style::ORANGE);
    Fill(
        cr, [](cairo_t* k) { path::Star(k, 48, 60, 5, 13, 6); }, style::WHITE);
}

void Calendar(cairo_t* cr) {
    PathFn page = [](cairo_t* k) { path::RoundRect(k, 12, 18, 72, 66, 12); };
    Piece(cr, page, style::WHITE);
    // The clip gives the red header the page's rounded top corners. It has to be dropped before
    // the binder tabs, which start at y 8, above the page's top edge at 18, and would be cut off.
    cairo_save(cr);
    cairo_new_path(cr);
    page(cr);
    cairo_clip(cr);
    Fill(
        cr, [](cairo_t* k) { cairo_rectangle(k, 0, 0, 96, 38); }, style::RED);
    cairo_restore(cr);
    // The red header was painted over the part of the page outline that lies inside the clip, so
    // the outline is drawn again.
    Stroke(cr, page, style::INK, LINE);
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 12, 38);
            cairo_line_to(k, 84, 38);
        },
        style::INK, 3);
    for (double x : {32.0, 64.0}) {
        Flat(
            cr, [x](cairo_t* k) { path::RoundRect(k, x - 5, 8, 10, 20, 5); }, Rgba::Hex(0x9AA6C4), 3.5);
    }
    Fill(
        cr, [](cairo_t* k) { path::Star(k, 48, 62, 5, 15, 7); }, style::GOLD);
    Stroke(
        cr, [](cairo_t* k) { path::Star(k, 48, 62, 5, 15, 7); }, style::GOLD_INK, 2.5);
}

void Missions(cairo_t* cr) {
    PathFn board = [](cairo_t* k) { path::RoundRect(k, 16, 14, 64, 74, 10); };
    Piece(cr, board, Rgba::Hex(0xC98B5E));
    Flat(
        cr, [](cairo_t* k) { path::RoundRect(k, 24, 24, 48, 56, 6); }, style::WHITE, 3);
    Flat(
        cr, [](cairo_t* k) { path::RoundRect(k, 34, 8, 28, 14, 5); }, Rgba::Hex(0x9AA6C4), 3.5);
    for (int i = 0; i < 3; ++i) {
        // Rows sit at y 38, 52 and 66. Ticks reach 4 px up and down, so the rows fill 34 to 70 of
        // a sheet that spans 24 to 80.
        const double y = 38 + i * 14;
        Stroke(
            cr,
            [y](cairo_t* k) {
                cairo_move_to(k, 30, y);
                cairo_line_to(k, 34, y + 4);
                cairo_line_to(k, 41, y - 4);
            },
            style::GREEN.Darker(0.2), 4);
        Stroke(
            cr,
            [y](cairo_t* k) {
                cairo_move_to(k, 48, y);
                cairo_line_to(k, 64, y);
            },
            Rgba::Hex(0xB9B6C8), 4);
    }
}

void Star(cairo_t* cr, bool empty) {
    // Both variants use the same path, so they line up when one replaces the other. With the
    // centre at y 52 the star spans about 10 to 86, the middle of the canvas.
    PathFn star = [](cairo_t* k) { path::Star(k, 48, 52, 5, 42, 19); };
    if (empty) {
        Fill(cr, star, Rgba::Hex(0xC9C6D6));
        Stroke(cr, star, Rgba::Hex(0x8E8AA3), LINE);
    } else {
        Piece(cr, star, style::GOLD);
    }
}

void Cross(cairo_t* cr, const Rgba& color) {
    PathFn x = [](cairo_t* k) {
        // Each bar is rotated about the canvas centre while it is added. The path keeps the
        // rotated points after the restore, so both bars end up in one path.
        for (double a : {45.0, -45.0}) {
            cairo_save(k);
            cairo_translate(k, 48, 48);
            cairo_rotate(k, a * M_PI / 180);
            path::RoundRect(k, -36, -10, 72, 20, 10);
            cairo_restore(k);
        }
    };
    cairo_new_path(cr);
    x(cr);
    SetColor(cr, style::INK);
    // The ink goes first at double width and the fill then covers its inner half. That leaves 5 px
    // outside and hides the lines where the bars cross, which a stroke on top would show.
    cairo_set_line_width(cr, LINE * 2);
    cairo_stroke(cr);
    Fill(cr, x, color);
}

void Lock(cairo_t* cr) {
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 30, 46);
            cairo_line_to(k, 30, 32);
            // The arc starts exactly where the left leg ends, at (30, 32), and passes over the top
            // to (66, 32), so legs and bow form one unbroken line. The two strokes, 14 and 5 wide,
            // leave 4.5 px of ink on each side.
            cairo_arc(k, 48, 32, 18, M_PI, 2 * M_PI);
            cairo_line_to(k, 66, 46);
        },
        style::INK, 14);
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 30, 46);
            cairo_line_to(k, 30, 32);
            cairo_arc(k, 48, 32, 18, M_PI, 2 * M_PI);
            cairo_line_to(k, 66, 46);
        },
        Rgba::Hex(0xB9C2D8), 5);
    // The body starts at y 42 and is drawn after the shackle, so it covers the leg ends at y 46.
    PathFn body = [](cairo_t* k) { path::RoundRect(k, 18, 42, 60, 46, 10); };
    Piece(cr, body, style::GOLD);
    // Circle and slot overlap to form the keyhole. Fill and outline are both ink, so the width of
    // 0.1 keeps the default line from swelling it by 2.5 px all round.
    Flat(
        cr,
        [](cairo_t* k) {
            path::Circle(k, 48, 60, 6);
            path::RoundRect(k, 45, 60, 6, 14, 3);
        },
        style::INK, 0.1);
}

void Arrow(cairo_t* cr, bool right) {
    cairo_save(cr);
    if (!right) {
        // The newest cairo transform applies to points first, so x is negated and then shifted,
        // giving 96 - x: the tip at 86 lands at 10. In the opposite order the arrow would fall off
        // the canvas.
        cairo_translate(cr, S, 0);
        cairo_scale(cr, -1, 1);
    }
    PathFn arrow = [](cairo_t* k) {
        path::RoundPolygon(k, {{14, 36}, {50, 36}, {50, 14}, {86, 48}, {50, 82}, {50, 60}, {14, 60}}, 6);
    };
    Piece(cr, arrow, style::WHITE);
    cairo_restore(cr);
}

void Play(cairo_t* cr) {
    Piece(
        cr,
        [](cairo_t* k) {
            // The corners average to x 46, so the triangle's weight sits near the canvas centre
            // although its box runs from 28 to 82.
            path::RoundPolygon(k, {{28, 14}, {82, 48}, {28, 82}}, 10);
        },
        style::WHITE);
}

void Video(cairo_t* cr) {
    PathFn tv = [](cairo_t* k) { path::RoundRect(k, 10, 20, 76, 58, 14); };
    Piece(cr, tv, style::PURPLE);
    Flat(
        cr,
        [](cairo_t* k) {
            path::RoundPolygon(k, {{40, 34}, {62, 49}, {40, 64}}, 4);
        },
        style::WHITE, 3.5);
    Stroke(
        cr,
        [](cairo_t* k) {
            // The aerial's lower point meets the top edge of the set at y 20.
            cairo_move_to(k, 36, 10);
            cairo_line_to(k, 48, 20);
            cairo_line_to(k, 60, 10);
        },
        style::INK, 4);
}

void Speaker(cairo_t* cr) {
    Piece(
        cr,
        [](cairo_t* k) {
            path::RoundPolygon(k, {{12, 36}, {28, 36}, {50, 16}, {50, 80}, {28, 60}, {12, 60}}, 5);
        },
        style::WHITE);
}

void Sound(cairo_t* cr, bool on) {
    // Both states start from the same speaker, so toggling changes only what stands to its right.
    Speaker(cr);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            // The waves have radii 14 and 28 around the speaker's mouth. With 10 px of ink the
            // inner one ends at 19 and the outer one begins at 23, so each can be inked and
            // coloured in turn without touching the other.
            const double r = 14 + i * 14;
            Stroke(
                cr, [r](cairo_t* k) { cairo_arc(k, 50, 48, r, -0.9, 0.9); }, style::INK, 10);
            Stroke(
                cr, [r](cairo_t* k) { cairo_arc(k, 50, 48, r, -0.9, 0.9); }, style::WHITE, 4);
        }
    } else {
        // These strokes cross, so both ink lines go down before either red one. In a single loop
        // the second ink line would cut through the first red line.
        for (int s : {-1, 1}) {
            Stroke(
                cr,
                [s](cairo_t* k) {
                    cairo_move_to(k, 60, 48 - 12 * s);
                    cairo_line_to(k, 84, 48 + 12 * s);
                },
                style::INK, 12);
        }
        for (int s : {-1, 1}) {
            Stroke(
                cr,
                [s](cairo_t* k) {
                    cairo_move_to(k, 60, 48 - 12 * s);
                    cairo_line_to(k, 84, 48 + 12 * s);
                },
                style::RED, 5);
        }
    }
}

void Music(cairo_t* cr, bool on) {
    // Note heads, stems and beam overlap in one path. As in Cross, inking first and filling
    // afterwards hides the lines where they meet, so the notes look like one piece.
    PathFn notes = [](cairo_t* k) {
        path::Ellipse(k, 28, 70, 12, 9);
        path::Ellipse(k, 66, 62, 12, 9);
        path::RoundRect(k, 34, 22, 8, 50, 3);
        path::RoundRect(k, 72, 14, 8, 50, 3);
        path::RoundPolygon(k, {{34, 22}, {80, 12}, {80, 26}, {34, 36}}, 3);
    };
    cairo_new_path(cr);
    notes(cr);
    SetColor(cr, style::INK);
    cairo_set_line_width(cr, LINE * 2);
    cairo_stroke(cr);
    Fill(cr, notes, style::WHITE);
    if (!on) {
        // The slash is inked 13 wide and coloured 6 wide, which leaves 3.5 px of ink on each side.
        // Vibrate repeats the same line and widths, so the two off icons match.
        Stroke(
            cr,
            [](cairo_t* k) {
                cairo_move_to(k, 14, 14);
                cairo_line_to(k, 82, 82);
            },
            style::INK, 13);
        Stroke(
            cr,
            [](cairo_t* k) {
                cairo_move_to(k, 14, 14);
                cairo_line_to(k, 82, 82);
            },
            style::RED, 6);
    }
}

void Vibrate(cairo_t* cr, bool on) {
    PathFn phone = [](cairo_t* k) { path::RoundRect(k, 30, 12, 36, 72, 8); };
    Piece(cr, phone, style::WHITE);
    Fill(
        cr, [](cairo_t* k) { path::RoundRect(k, 36, 20, 24, 50, 3); }, style::BLUE.Lighter(0.3));
    if (on) {
        for (int s : {-1, 1}) {
            for (int i = 0; i < 2; ++i) {
                // The lines stand at x 74 and 83 on the right, 22 and 13 on the left. Each swings
                // 4 px to either side, so the nearest stays clear of the phone's edges at 30 and
                // 66. Both sides swing right first, so they are copies and not mirror images.
                const double x = 48 + s * (26 + i * 9);
                Stroke(
                    cr,
                    [x](cairo_t* k) {
                        cairo_move_to(k, x, 30);
                        cairo_line_to(k, x + 4, 40);
                        cairo_line_to(k, x - 4, 50);
                        cairo_line_to(k, x, 60);
                    },
                    style::INK, 4);
            }
        }
    } else {
        Stroke(
            cr,
            [](cairo_t* k) {
                cairo_move_to(k, 14, 14);
                cairo_line_to(k, 82, 82);
            },
            style::INK, 13);
        Stroke(
            cr,
            [](cairo_t* k) {
                cairo_move_to(k, 14, 14);
                cairo_line_to(k, 82, 82);
            },
            style::RED, 6);
    }
}

void Check(cairo_t* cr) {
    PathFn tick = [](cairo_t* k) {
        // Opposite edges of each arm lie about 20 px apart; the corners at (40, 52) and (40, 80)
        // are the inner and outer sides of the bend.
        path::RoundPolygon(k, {{10, 50}, {24, 36}, {40, 52}, {74, 16}, {88, 30}, {40, 80}}, 5);
    };
    Piece(cr, tick, style::GREEN);
}

void Gift(cairo_t* cr) {
    PathFn box = [](cairo_t* k) { path::RoundRect(k, 16, 40, 64, 46, 6); };
    Piece(cr, box, style::PINK);
    Flat(
        cr, [](cairo_t* k) { path::RoundRect(k, 10, 28, 76, 18, 6); }, style::PINK.Lighter(0.2), 4.5);
    // The ribbon runs from the lid's top at y 28 to the box's bottom at 86, so it has to follow
    // both.
    Flat(
        cr, [](cairo_t* k) { cairo_rectangle(k, 42, 28, 12, 58); }, style::YELLOW, 3.5);
    for (int s : {-1, 1}) {
        Flat(
            cr, [s](cairo_t* k) { path::Ellipse(k, 48 + s * 13, 20, 13, 9); }, style::YELLOW, 4);
    }
    // The two loops just touch at x 48; the knot goes last to cover that joint.
    Flat(
        cr, [](cairo_t* k) { path::Circle(k, 48, 24, 7); }, style::YELLOW.Darker(0.1), 3.5);
}

void Home(cairo_t* cr) {
    PathFn house = [](cairo_t* k) {
        // The roof's corners at x 8 and 88 stand 10 px out from the walls at 18 and 78.
        path::RoundPolygon(k, {{48, 10}, {88, 46}, {78, 46}, {78, 84}, {18, 84}, {18, 46}, {8, 46}}, 6);
    };
    Piece(cr, house, style::WHITE);
    Flat(
        cr, [](cairo_t* k) { path::RoundRect(k, 38, 56, 20, 28, 5); }, style::BLUE, 3.5);
}

void Replay(cairo_t* cr) {
    // The arc turns clockwise through 1.8 pi, or 324 degrees, and leaves a 36 degree gap near the
    // top. The arrowhead is drawn last over that gap and points along the turn. Widths 22 and 12
    // leave 5 px of ink on each side, the same as LINE.
    Stroke(
        cr, [](cairo_t* k) { cairo_arc(k, 48, 50, 28, -M_PI * 0.35, M_PI * 1.45); }, style::INK, 22);
    Stroke(
        cr, [](cairo_t* k) { cairo_arc(k, 48, 50, 28, -M_PI * 0.35, M_PI * 1.45); }, style::WHITE, 12);
    PathFn head = [](cairo_t* k) { path::RoundPolygon(k, {{50, 4}, {74, 22}, {50, 38}}, 4); };
    Flat(cr, head, style::WHITE, 4.5);
}

void Trophy(cairo_t* cr) {
    Flat(
        cr, [](cairo_t* k) { path::RoundRect(k, 26, 76, 44, 12, 4); }, Rgba::Hex(0xC98B5E), 4);
    Flat(
        cr, [](cairo_t* k) { path::RoundRect(k, 42, 56, 12, 22, 3); }, style::GOLD_DARK, 4);
    // The handles are whole rings centred at x 20 and 76. The cup, drawn later, hides their inner
    // parts, so only the outer loops show.
    for (int s : {-1, 1}) {
        Stroke(
            cr, [s](cairo_t* k) { cairo_arc(k, 48 + s * 28, 30, 10, 0, 2 * M_PI); }, style::INK, 10);
        Stroke(
            cr, [s](cairo_t* k) { cairo_arc(k, 48 + s * 28, 30, 10, 0, 2 * M_PI); }, style::GOLD, 4);
    }
    PathFn cup = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 22, 14);
        cairo_line_to(k, 74, 14);
        cairo_curve_to(k, 74, 44, 62, 60, 48, 60);
        cairo_curve_to(k, 34, 60, 22, 44, 22, 14);
        cairo_close_path(k);
    };
    // No shadow here, as it would darken the handles and stem already drawn behind the cup.
    Piece(cr, cup, style::GOLD, 0);
    Fill(
        cr, [](cairo_t* k) { path::Star(k, 48, 34, 5, 11, 5); }, style::WHITE);
}

void Clock(cairo_t* cr) {
    // The bells' centres lie about 43 px from the face's centre, less than the two radii together
    // (34 + 11 = 45). They come first so that the face overlaps them.
    for (int s : {-1, 1}) {
        Flat(
            cr, [s](cairo_t* k) { path::Circle(k, 48 + s * 26, 18, 11); }, style::RED, 4.5);
    }
    PathFn face = [](cairo_t* k) { path::Circle(k, 48, 52, 34); };
    Piece(cr, face, style::WHITE);
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 48, 52);
            cairo_line_to(k, 48, 30);
        },
        style::INK, 6);
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 48, 52);
            cairo_line_to(k, 64, 60);
        },
        style::RED, 5);
    // The pin goes last to cover the spot where both hands start.
    Fill(
        cr, [](cairo_t* k) { path::Circle(k, 48, 52, 5); }, style::INK);
}

void Bolt(cairo_t* cr) {
    Piece(
        cr, [](cairo_t* k) { EmblemPath(k, Emblem::Bolt, 48, 48, 40); }, style::YELLOW);
}

void Power(cairo_t* cr) {
    // The outer flame spans y 12 to 88 and the inner one 44 to 84. The inner centre is 14 px
    // lower, which keeps its base just 4 px above the outer base.
    Piece(
        cr, [](cairo_t* k) { EmblemPath(k, Emblem::Flame, 48, 50, 38); }, style::ORANGE);
    Fill(
        cr, [](cairo_t* k) { EmblemPath(k, Emblem::Flame, 48, 64, 20); }, style::YELLOW.Lighter(0.3));
}

void Heart(cairo_t* cr) {
    Piece(
        cr, [](cairo_t* k) { EmblemPath(k, Emblem::Heart, 48, 50, 40); }, style::RED);
}

void Plus(cairo_t* cr) {
    Piece(
        cr,
        [](cairo_t* k) {
            // One outline of twelve corners, not two crossed bars, so no ink line runs through the
            // middle. The arms are 20 px wide.
            path::RoundPolygon(k,
                               {{38, 12},
                                {58, 12},
                                {58, 38},
                                {84, 38},
                                {84, 58},
                                {58, 58},
                                {58, 84},
                                {38, 84},
                                {38, 58},
                                {12, 58},
                                {12, 38},
                                {38, 38}},
                               5);
        },
        style::GREEN);
}

void Pause(cairo_t* cr) {
    // The bars are 16 px wide with 14 px between them, so about 9 px stay open once both outlines
    // are on.
    for (double x : {26.0, 56.0})
        Piece(
            cr, [x](cairo_t* k) { path::RoundRect(k, x, 14, 16, 68, 6); }, style::WHITE);
}

// The columns share the edges at x 36 and 60 and the base line at y 86; only their tops differ, at
// 30, 46 and 56. The tallest is drawn first, so the side columns' outlines lie over it at the
// shared edges.
void Rank(cairo_t* cr) {
    Piece(
        cr, [](cairo_t* k) { path::RoundRect(k, 36, 30, 24, 56, 4); }, style::GOLD);
    Piece(
        cr, [](cairo_t* k) { path::RoundRect(k, 12, 46, 24, 40, 4); }, Rgba::Hex(0xC9CDE0));
    Piece(
        cr, [](cairo_t* k) { path::RoundRect(k, 60, 56, 24, 30, 4); }, Rgba::Hex(0xE3A06A));
    Fill(
        cr, [](cairo_t* k) { path::Star(k, 48, 16, 5, 11, 5); }, style::GOLD);
    Stroke(
        cr, [](cairo_t* k) { path::Star(k, 48, 16, 5, 11, 5); }, style::INK, 3);
}

void Cannon(cairo_t* cr) {
    // The barrel reaches down to y 54, while the body's top is at 38 and covers the rest, so no
    // gap shows where they join.
    Piece(
        cr, [](cairo_t* k) { path::RoundRect(k, 38, 10, 20, 44, 5); }, Rgba::Hex(0x7D88A6));
    Piece(
        cr,
        [](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, 14, 72);
            cairo_curve_to(k, 14, 44, 30, 38, 48, 38);
            cairo_curve_to(k, 66, 38, 82, 44, 82, 72);
            cairo_close_path(k);
        },
        style::RED);
    // The wheels overlap the body's lower edge at y 72 and skip the shadow, which would otherwise
    // fall on the body.
    for (int s : {-1, 1})
        Piece(
            cr, [s](cairo_t* k) { path::Circle(k, 48 + s * 20, 74, 13); }, Rgba::Hex(0xC07A3E), 0);
}

}  // namespace

void BakeIcons(ArtBook& book) {
    // Each row pairs the end of an image name with its drawing function. Functions with a variant
    // are wrapped in a lambda that fixes the flag or colour, so every entry takes just the
    // context. A new icon needs only a function and a row here.
    const std::vector<std::pair<std::string, std::function<void(cairo_t*)>>> icons = {
        {"coin", Coin},
        {"gear", Gear},
        {"shop", Shop},
        {"calendar", Calendar},
        {"missions", Missions},
        {"star", [](cairo_t* cr) { Star(cr, false); }},
        {"star_empty", [](cairo_t* cr) { Star(cr, true); }},
        {"close", [](cairo_t* cr) { Cross(cr, style::WHITE); }},
        {"cross_off", [](cairo_t* cr) { Cross(cr, style::RED); }},
        {"lock", Lock},
        {"arrow_left", [](cairo_t* cr) { Arrow(cr, false); }},
        {"arrow_right", [](cairo_t* cr) { Arrow(cr, true); }},
        {"play", Play},
        {"video", Video},
        {"sound_on", [](cairo_t* cr) { Sound(cr, true); }},
        {"sound_off", [](cairo_t* cr) { Sound(cr, false); }},
        {"music_on", [](cairo_t* cr) { Music(cr, true); }},
        {"music_off", [](cairo_t* cr) { Music(cr, false); }},
        {"vibrate_on", [](cairo_t* cr) { Vibrate(cr, true); }},
        {"vibrate_off", [](cairo_t* cr) { Vibrate(cr, false); }},
        {"check", Check},
        {"gift", Gift},
        {"home", Home},
        {"replay", Replay},
        {"trophy", Trophy},
        {"clock", Clock},
        {"speed", Bolt},
        {"power", Power},
        {"heart", Heart},
        {"plus", Plus},
        {"pause", Pause},
        {"rank", Rank},
        {"cannon", Cannon},
    };
    for (const auto& [name, draw] : icons) {
        // The image is 96 px at 100 px per unit, so 0.96 units across. The callback holds draw by
        // reference into the table above, so it may run only until this function returns.
        book.Add("ui", Paint("Images/UI/icon_" + name, static_cast<int>(S), static_cast<int>(S), 100.0,
                             [&draw](Canvas& c) { draw(c.Cr()); }));
    }
}

}  // namespace qv::bake
