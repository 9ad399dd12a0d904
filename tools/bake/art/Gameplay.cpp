// Balls (tinted by the game, so drawn in greys only), the ball eyes, the coins and the twelve bullet looks.

#include <cmath>
#include <string>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Draw.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

constexpr int BALL_PX = 256;
constexpr double BALL_PPU = 256.0;  // a ball sprite is 1 × 1 unit: the template's collider radius is 0.5
constexpr double BALL_R = 121.0;
constexpr double BALL_LINE = 7.0;

Rgba Grey(double v, double a = 1.0) { return Rgba{v, v, v, a}; }

// The tintable body shared by every style: luminance shading only, brightest at the highlight, so that the
// game's tint (a multiply) keeps the colour exact where the ball is lit and darker in its shade.
void BallBase(cairo_t* cr, const PathFn& shape, double base) {
    const double c = BALL_PX / 2.0;
    Shadow(cr, shape, 0, 5, 6, Grey(0.0, 0.28));
    cairo_new_path(cr);
    shape(cr);
    SetRadial(cr, c - 36, c - 44, 8, c, c, BALL_R * 1.05,
              {{0.0, Grey(1.0)}, {0.35, Grey(1.0)}, {0.7, Grey(base)}, {1.0, Grey(base - 0.12)}});
    cairo_fill(cr);
}

void BallFinish(cairo_t* cr, const PathFn& shape) {
    const double c = BALL_PX / 2.0;
    // Bottom rim shade and a soft top-left gloss, clipped to the body.
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    path::Circle(cr, c, c, BALL_R + 4);
    SetRadial(cr, c - 18, c - 26, BALL_R * 0.78, c, c, BALL_R + 4,
              {{0.0, Grey(0.0, 0.0)}, {0.8, Grey(0.0, 0.03)}, {1.0, Grey(0.0, 0.13)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    path::Ellipse(cr, c - 40, c - 58, 46, 28);
    SetRadial(cr, c - 44, c - 64, 2, c - 40, c - 58, 48, {{0.0, Grey(1.0, 0.95)}, {1.0, Grey(1.0, 0.0)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    path::Circle(cr, c + 52, c - 58, 8);
    SetColor(cr, Grey(1.0, 0.7));
    cairo_fill(cr);
    cairo_restore(cr);
    Stroke(cr, shape, Grey(0.3), BALL_LINE);
}

void Ball(Canvas& canvas, int style) {
    cairo_t* cr = canvas.Cr();
    const double c = BALL_PX / 2.0;
    PathFn circle = [c](cairo_t* k) { path::Circle(k, c, c, BALL_R); };
    if (style == 4) {
        // Puffy ball: a scalloped rim of fourteen bumps.
        circle = [c](cairo_t* k) {
            std::vector<Point> pts;
            const int bumps = 14;
            for (int i = 0; i < 360; ++i) {
                double a = i * M_PI / 180.0;
                double r = BALL_R - 5 + 5 * std::cos(a * bumps);
                pts.emplace_back(c + r * std::cos(a), c + r * std::sin(a));
            }
            path::RoundPolygon(k, pts, 0);
        };
    }
    BallBase(cr, circle, 0.95);
    cairo_save(cr);
    cairo_new_path(cr);
    circle(cr);
    cairo_clip(cr);
    if (style == 2) {
        // Two seams curving round the ball, like a sports ball.
        for (int side : {-1, 1}) {
            cairo_new_path(cr);
            cairo_arc(cr, c + side * 178, c, 118, 0, 2 * M_PI);
            SetColor(cr, Grey(0.0, 0.16));
            cairo_set_line_width(cr, 16);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_arc(cr, c + side * 178, c, 118, 0, 2 * M_PI);
            SetColor(cr, Grey(1.0, 0.9));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
    } else if (style == 3) {
        // Spots round the rim; the middle stays plain for the number.
        const double spots[][3] = {{-78, -30, 20}, {-40, 84, 17}, {70, 70, 22}, {88, -20, 15},
                                   {30, -92, 13},  {-92, 40, 12}, {8, 104, 10}, {-64, -82, 11}};
        for (const auto& s : spots) {
            cairo_new_path(cr);
            path::Circle(cr, c + s[0], c + s[1], s[2]);
            SetColor(cr, Grey(0.0, 0.14));
            cairo_fill_preserve(cr);
            SetColor(cr, Grey(0.0, 0.10));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    } else if (style == 4) {
        cairo_new_path(cr);
        path::Circle(cr, c, c, BALL_R * 0.72);
        SetColor(cr, Grey(0.0, 0.12));
        cairo_set_line_width(cr, 9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    BallFinish(cr, circle);
}

// Two friendly eyes looking slightly up, drawn over the ball by the template (not tinted).
void Eyes(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    for (double ex : {52.0, 128.0}) {
        PathFn eye = [ex](cairo_t* k) { path::Ellipse(k, ex, 46, 30, 36); };
        Shadow(cr, eye, 0, 3, 3, Rgba{0, 0, 0, 0.25});
        Fill(cr, eye, style::WHITE);
        Stroke(cr, eye, style::INK, 5);
        PathFn pupil = [ex](cairo_t* k) { path::Ellipse(k, ex + 4, 38, 15, 18); };
        Fill(cr, pupil, style::INK);
        Fill(
            cr, [ex](cairo_t* k) { path::Circle(k, ex + 9, 31, 6); }, style::WHITE);
        Fill(
            cr, [ex](cairo_t* k) { path::Circle(k, ex - 2, 46, 3); }, Rgba{1, 1, 1, 0.8});
    }
}

// Coin emblems: star, "Q", crown and gem; all share the gold disc.
void Coin(Canvas& canvas, int look) {
    cairo_t* cr = canvas.Cr();
    const double c = 64, r = 58;
    PathFn disc = [=](cairo_t* k) { path::Circle(k, c, c, r); };
    Shadow(cr, disc, 0, 3, 4, Rgba{0.3, 0.15, 0, 0.35});
    cairo_new_path(cr);
    disc(cr);
    SetRadial(cr, c - 18, c - 22, 4, c, c, r,
              {{0.0, Rgba::Hex(0xFFF4A8)}, {0.5, Rgba::Hex(0xFFCE3A)}, {1.0, Rgba::Hex(0xE89712)}});
    cairo_fill(cr);
    PathFn inner = [=](cairo_t* k) { path::Circle(k, c, c, r * 0.74); };
    cairo_new_path(cr);
    inner(cr);
    SetLinear(cr, 0, c - r, 0, c + r, {{0.0, Rgba::Hex(0xF0A51C)}, {1.0, Rgba::Hex(0xFFE070)}});
    cairo_fill(cr);
    Stroke(cr, inner, Rgba::Hex(0xC77A0A, 0.8), 3);
    PathFn emblem;
    switch (look) {
        case 1:
            emblem = [=](cairo_t* k) { path::Star(k, c, c + 2, 5, 28, 12); };
            break;
        case 2:
            emblem = [=](cairo_t* k) {
                cairo_new_sub_path(k);
                cairo_arc(k, c, c - 1, 22, 0, 2 * M_PI);
                cairo_new_sub_path(k);
                cairo_arc_negative(k, c, c - 1, 11, 2 * M_PI, 0);
                path::RoundPolygon(k, {{c + 4, c + 8}, {c + 14, c + 4}, {c + 26, c + 24}, {c + 16, c + 28}},
                                   2);
            };
            break;
        case 3:
            emblem = [=](cairo_t* k) {
                path::RoundPolygon(k,
                                   {{c - 26, c + 18},
                                    {c - 28, c - 14},
                                    {c - 13, c - 2},
                                    {c, c - 24},
                                    {c + 13, c - 2},
                                    {c + 28, c - 14},
                                    {c + 26, c + 18}},
                                   3);
            };
            break;
        default:
            emblem = [=](cairo_t* k) {
                path::RoundPolygon(
                    k, {{c - 24, c - 8}, {c - 12, c - 22}, {c + 12, c - 22}, {c + 24, c - 8}, {c, c + 24}},
                    3);
            };
            break;
    }
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Embossed: a light edge below, the emblem in deeper gold above it.
    cairo_save(cr);
    cairo_translate(cr, 0, 2.5);
    Fill(cr, emblem, Rgba::Hex(0xFFF0A0));
    cairo_restore(cr);
    Fill(cr, emblem, Rgba::Hex(0xD9860E));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    Gloss(cr, disc, 0.45, 0.5);
    Fill(
        cr, [=](cairo_t* k) { path::Circle(k, c + 30, c - 30, 5); }, Rgba{1, 1, 1, 0.85});
    Stroke(cr, disc, style::GOLD_INK, 5);
}

// Bullet looks. Light-backdrop bullets are solid with a dark outline; dark-backdrop ones glow. The glowing
// ones that also fly over light backdrops keep a deep rim inside their glow, so a pale sky does not swallow
// them.
struct BulletLook {
    Rgba Core;
    Rgba Edge;
    bool Glow;
    int Shape;  // 0 shell, 1 capsule, 2 bolt, 3 flame, 4 ice shard
    bool Rim = false;
};

void Bullet(Canvas& canvas, const BulletLook& look) {
    cairo_t* cr = canvas.Cr();
    const double w = canvas.Width(), h = canvas.Height(), cx = w / 2;
    PathFn shape;
    switch (look.Shape) {
        case 0:  // round-nosed shell
            shape = [=](cairo_t* k) {
                cairo_new_sub_path(k);
                cairo_arc(k, cx, 26, 11, M_PI, 2 * M_PI);
                cairo_line_to(k, cx + 11, h - 16);
                cairo_arc(k, cx, h - 16, 11, 0, M_PI);
                cairo_close_path(k);
            };
            break;
        case 2:  // tapered energy bolt
            shape = [=](cairo_t* k) {
                path::RoundPolygon(
                    k,
                    {{cx, 8}, {cx + 10, 30}, {cx + 7, h - 12}, {cx, h - 6}, {cx - 7, h - 12}, {cx - 10, 30}},
                    6);
            };
            break;
        case 3:  // flame-tailed slug
            shape = [=](cairo_t* k) {
                cairo_new_sub_path(k);
                cairo_arc(k, cx, 24, 11, M_PI, 2 * M_PI);
                cairo_curve_to(k, cx + 12, 50, cx + 6, h - 20, cx, h - 6);
                cairo_curve_to(k, cx - 6, h - 20, cx - 12, 50, cx - 11, 24);
                cairo_close_path(k);
            };
            break;
        case 4:  // ice shard
            shape = [=](cairo_t* k) {
                path::RoundPolygon(
                    k,
                    {{cx, 6}, {cx + 11, 32}, {cx + 6, h - 14}, {cx, h - 6}, {cx - 6, h - 14}, {cx - 11, 32}},
                    2);
            };
            break;
        default:  // capsule
            shape = [=](cairo_t* k) { path::Capsule(k, cx, h / 2, 22, h - 20); };
            break;
    }
    if (look.Glow) {
        Shadow(cr, shape, 0, 0, 7, look.Edge.WithAlpha(0.9));
        Shadow(cr, shape, 0, 0, 3, look.Edge);
    } else {
        Shadow(cr, shape, 0, 2, 2, Rgba{0, 0, 0, 0.3});
    }
    cairo_new_path(cr);
    shape(cr);
    SetLinear(
        cr, cx - 11, 0, cx + 11, 0,
        {{0.0, look.Edge.Mix(look.Core, 0.4)}, {0.45, look.Core}, {1.0, look.Edge.Mix(look.Core, 0.2)}});
    cairo_fill(cr);
    // A bright streak down the middle reads as speed at small sizes.
    cairo_new_path(cr);
    path::Capsule(cr, cx - 2, h * 0.45, 5, h * 0.5);
    SetColor(cr, Rgba{1, 1, 1, look.Glow ? 0.9 : 0.6});
    cairo_fill(cr);
    if (look.Glow && look.Rim)
        Stroke(cr, shape, look.Edge.Darker(0.55), 3.5);
    else
        Stroke(cr, shape, look.Glow ? look.Edge.Darker(0.2) : style::INK, look.Glow ? 2.5 : 3.5);
}

}  // namespace

void BakeGameplay(ArtBook& book) {
    const char* ATLAS = "gameplay";
    for (int style = 1; style <= 4; ++style) {
        book.Add(ATLAS, Paint("Images/Gameplay/Ball/ball_" + std::to_string(style), BALL_PX, BALL_PX,
                              BALL_PPU, [style](Canvas& c) { Ball(c, style); }));
    }
    book.Add(ATLAS, Paint("Images/Gameplay/Ball/eye", 180, 92, BALL_PPU, Eyes));
    for (int look = 1; look <= 4; ++look) {
        // 128 px at 128 ppu: one unit across, collider radius 0.5 like the balls.
        book.Add(ATLAS, Paint("Images/GamePlay/coin" + std::to_string(look), 128, 128, 128.0,
                              [look](Canvas& c) { Coin(c, look); }));
    }
    const BulletLook looks[12] = {
        {Rgba::Hex(0xFFB347), Rgba::Hex(0xE8512E), false, 0},       // 0 light: orange shell
        {Rgba::Hex(0xFFF3A0), Rgba::Hex(0xFFB000), true, 1, true},  // 1 both: golden spark
        {Rgba::Hex(0xC8F8FF), Rgba::Hex(0x22A9F0), true, 1, true},  // 2 both: cyan spark
        {Rgba::Hex(0xE5FFD0), Rgba::Hex(0x66E04A), true, 2},        // 3 dark: green bolt
        {Rgba::Hex(0xFFE0F4), Rgba::Hex(0xFF4FB8), true, 2},        // 4 dark: pink bolt
        {Rgba::Hex(0xFF9BE2), Rgba::Hex(0xD42A9C), false, 2},       // 5 cannon 7 light
        {Rgba::Hex(0xFFE6FA), Rgba::Hex(0xFF3CC8), true, 2},        // 6 cannon 7 dark
        {Rgba::Hex(0x9CF5E4), Rgba::Hex(0x109C8C), false, 2},       // 7 cannon 8 light
        {Rgba::Hex(0xE0FFFA), Rgba::Hex(0x2DF0D8), true, 2},        // 8 cannon 8 dark
        {Rgba::Hex(0xFFD66B), Rgba::Hex(0xE0461E), false, 3},       // 9 cannon 9 light
        {Rgba::Hex(0xFFF1B0), Rgba::Hex(0xFF6A1A), true, 3},        // 10 cannon 9 dark
        {Rgba::Hex(0xEAFBFF), Rgba::Hex(0x4DA8E8), false, 4},       // 11 cannon 10: ice, both
    };
    for (int i = 0; i < 12; ++i) {
        // 40 × 100 px at 250 ppu: 0.16 × 0.4 units.
        book.Add(ATLAS, Paint("Images/Gameplay/Bullet/bullet_" + std::to_string(i), 40, 100, 250.0,
                              [&looks, i](Canvas& c) { Bullet(c, looks[i]); }));
    }
}

}  // namespace qv::bake
