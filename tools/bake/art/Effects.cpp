// Play-field effects. Everything the game tints (blood, rings, streaks, smoke, confetti, beam) is drawn white
// with shading in alpha or luminance only. Frame animations are numbered: rocket_blast_0 … and
// bomb_explode_0 … (played at 20 frames per second by the sprite-sheet player).

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Draw.h"
#include "tools/bake/art/Emblems.h"
#include "tools/bake/art/Rng.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

// Pages: the effects of every run, and those of one weapon or one boss each, decoded only when it appears.
constexpr const char* ATLAS = "effects";
constexpr const char* ROCKET_ATLAS = "effects_rocket";
constexpr const char* LASER_ATLAS = "effects_laser";
constexpr const char* BOMB_ATLAS = "effects_bomb";
// The frame counts set both the number of sprites baked and the time step between them, so
// changing one respaces the whole blast as well as changing which numbered names exist.
constexpr int ROCKET_BLAST_FRAMES = 8;
constexpr int BOMB_EXPLODE_FRAMES = 9;

Rgba White(double a) { return Rgba{1, 1, 1, a}; }
// Varies luminance and, unless told otherwise, stays opaque, where White varies alpha alone;
// between them they shade a sprite without giving it a hue.
Rgba Grey(double v, double a = 1.0) { return Rgba{v, v, v, a}; }

void Blood(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height();
    PathFn drop = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, w / 2, 4);
        cairo_curve_to(k, w / 2 + 6, h * 0.3, w - 6, h * 0.45, w - 6, h * 0.66);
        // In y-down space the sweep from 0 to pi passes through the bottom. For the 64 by 84
        // picture it is centred on (32, 55.44) with radius 26, so the drop ends at about 81.4.
        cairo_arc(k, w / 2, h * 0.66, w / 2 - 6, 0, M_PI);
        cairo_curve_to(k, 6, h * 0.45, w / 2 - 6, h * 0.3, w / 2, 4);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    drop(cr);
    // The light sits up and to the left of the drop's belly. The tip lies outside the outer circle
    // and takes the last grey, because cairo gradients extend their end colours by default.
    SetRadial(cr, w * 0.4, h * 0.55, 2, w / 2, h * 0.66, w * 0.55, {{0.0, Grey(1.0)}, {1.0, Grey(0.72)}});
    cairo_fill(cr);
    Fill(
        cr, [=](cairo_t* k) { path::Ellipse(k, w * 0.36, h * 0.6, 6, 10); }, White(0.9));
    Stroke(cr, drop, Grey(0.45), 3);
}

/// A soft round blob centred on the picture, `size` of its width across.
void SoftBlob(Canvas& c, double hardness, double size = 1.0) {
    cairo_t* cr = c.Cr();
    // Only the width is used, so the picture is expected to be square. At 128 wide and size 0.55
    // the radius is 63 * 0.55 = 34.65.
    const double m = c.Width() / 2.0, r = (m - 1) * size;
    cairo_arc(cr, m, m, r, 0, 2 * M_PI);
    // Hardness is the share of the radius at which alpha is still 0.7. A higher value gives a
    // fuller blob with a steeper fall to the clear edge; it must stay between 0 and 1.
    SetRadial(cr, m, m, 0, m, m, r, {{0.0, White(0.95)}, {hardness, White(0.7)}, {1.0, White(0.0)}});
    cairo_fill(cr);
}

/// A crisp band: solid towards the outside, a little lighter inwards, with a slightly darker rim so the
/// tinted ring keeps its edge on light backdrops too.
void Ring(Canvas& c, double thickness) {
    cairo_t* cr = c.Cr();
    // For 256 pixels and a thickness of 22 the band runs from radius 103 to 125, which leaves 3
    // pixels free at the border.
    const double r = c.Width() / 2.0, outer = r - 3, inner = outer - thickness;
    PathFn band = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, r, r, outer, 0, 2 * M_PI);
        cairo_new_sub_path(k);
        // The inner circle runs the opposite way round, so cairo's default winding rule cancels it
        // out and leaves a hole. Drawn in the same direction, the ring would fill as a solid disc.
        cairo_arc_negative(k, r, r, inner, 2 * M_PI, 0);
    };
    cairo_new_path(cr);
    band(cr);
    // Starting the gradient at the inner radius makes the offsets measure across the band alone:
    // with radii 103 and 125, offset 0.6 falls at 116.2.
    SetRadial(cr, r, r, inner, r, r, outer, {{0.0, White(0.7)}, {0.6, White(1.0)}, {1.0, White(1.0)}});
    cairo_fill(cr);
    // The rim is centred one pixel inside the outer edge, so nearly all of its 2.5 pixels falls on
    // the band.
    Stroke(
        cr, [=](cairo_t* k) { cairo_arc(k, r, r, outer - 1, 0, 2 * M_PI); }, Grey(0.7), 2.5);
}

/// A spark flying downwards in the picture: the round head at the bottom, the tail thinning and fading
/// towards the top (the burst turns each streak so that its top trails).
void Streak(Canvas& c) {
    cairo_t* cr = c.Cr();
    // In the 28 by 110 picture the head has radius 10 and its centre at y = 96, so it ends at 106,
    // 4 pixels above the border.
    const double w = c.Width(), h = c.Height(), head = w / 2 - 4, hy = h - head - 4;
    PathFn s = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, w / 2, 3);
        cairo_curve_to(k, w / 2 + 2, h * 0.3, w / 2 + head, hy - head * 1.6, w / 2 + head, hy);
        cairo_arc(k, w / 2, hy, head, 0, M_PI);
        cairo_curve_to(k, w / 2 - head, hy - head * 1.6, w / 2 - 2, h * 0.3, w / 2, 3);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    s(cr);
    // The tail fades through alpha alone: clear at the top, 0.55 at y = 49.5 and solid from y =
    // 88, just above the centre of the head.
    SetLinear(cr, 0, 0, 0, h, {{0.0, White(0.0)}, {0.45, White(0.55)}, {0.8, White(1.0)}, {1.0, White(1.0)}});
    cairo_fill(cr);
}

void PowerUp(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), h = c.Height(), cx = w / 2, cy = h / 2;
    cairo_arc(cr, cx, cy, w / 2 - 2, 0, 2 * M_PI);
    // The glow reaches zero alpha exactly at the circle's edge, so the disc shows no border.
    SetRadial(
        cr, cx, cy, 0, cx, cy, w / 2 - 2,
        {{0.0, Rgba{1, 0.97, 0.7, 0.95}}, {0.45, Rgba{1, 0.8, 0.25, 0.55}}, {1.0, Rgba{1, 0.7, 0.1, 0.0}}});
    cairo_fill(cr);
    // Three rising chevrons.
    for (int i = 0; i < 3; ++i) {
        // The lowest chevron is drawn first. In the 256 picture the centres are at 168, 130 and
        // 92; each chevron is 52 high before rounding, so a later one can overlap the one below
        // it.
        const double y = cy + 40 - i * 38;
        PathFn chevron = [=](cairo_t* k) {
            path::RoundPolygon(k,
                               {{cx - 44, y + 14},
                                {cx, y - 26},
                                {cx + 44, y + 14},
                                {cx + 30, y + 26},
                                {cx, y - 2},
                                {cx - 30, y + 26}},
                               5);
        };
        // The shadow goes down before its own chevron but after the previous one, so each chevron
        // also shades its lower neighbour.
        Shadow(cr, chevron, 0, 3, 3, Rgba{0.6, 0.3, 0, 0.35});
        cairo_new_path(cr);
        chevron(cr);
        SetLinear(cr, 0, y - 26, 0, y + 26, {{0.0, Rgba::Hex(0xFFF6B0)}, {1.0, Rgba::Hex(0xFFB020)}});
        cairo_fill(cr);
        Stroke(cr, chevron, Rgba::Hex(0xB86A00), 4);
    }
    for (const auto& p : {Point{cx - 80, cy - 60}, Point{cx + 78, cy - 30}, Point{cx + 60, cy + 70}}) {
        Fill(
            cr, [&](cairo_t* k) { path::Star(k, p.first, p.second, 4, 14, 4, 0); }, White(0.95));
    }
}

void Rocket(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double w = c.Width(), cx = w / 2;
    // Flame under the tail.
    PathFn flame = [=](cairo_t* k) {
        // Heights in the rocket are fixed numbers that suit its 100-pixel picture; only x follows
        // the width, through cx. The flame starts at 74, where the body ends, and both have to
        // move together.
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - 8, 74);
        cairo_curve_to(k, cx - 10, 86, cx - 4, 94, cx, 98);
        cairo_curve_to(k, cx + 4, 94, cx + 10, 86, cx + 8, 74);
        cairo_close_path(k);
    };
    // With no offset the blurred silhouette acts as a glow around the flame instead of a drop
    // shadow.
    Shadow(cr, flame, 0, 0, 5, Rgba::Hex(0xFF7A1A));
    cairo_new_path(cr);
    flame(cr);
    SetLinear(cr, 0, 74, 0, 98, {{0.0, Rgba::Hex(0xFFF4B0)}, {1.0, Rgba::Hex(0xFF5A1A)}});
    cairo_fill(cr);
    for (int s : {-1, 1}) {
        PathFn fin = [=](cairo_t* k) {
            // The factor s mirrors the fin and thereby reverses the order of its corners.
            // RoundPolygon copes with both directions, because it picks each arc's direction from
            // the sign of its sweep.
            path::RoundPolygon(k, {{cx + s * 8, 50}, {cx + s * 18, 70}, {cx + s * 18, 80}, {cx + s * 6, 74}},
                               2);
        };
        Fill(cr, fin, style::RED);
        Stroke(cr, fin, style::INK, 2.5);
    }
    PathFn body = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx, 4);
        cairo_curve_to(k, cx + 10, 14, cx + 11, 26, cx + 10, 38);
        cairo_line_to(k, cx + 10, 74);
        cairo_line_to(k, cx - 10, 74);
        cairo_line_to(k, cx - 10, 38);
        cairo_curve_to(k, cx - 11, 26, cx - 10, 14, cx, 4);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    body(cr);
    // The shading runs across the body, brightest at cx - 3, which makes the flat shape read as a
    // cylinder.
    SetLinear(cr, cx - 10, 0, cx + 10, 0, {{0.0, Grey(0.8)}, {0.35, Grey(1.0)}, {1.0, Grey(0.7)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    // The red bands are plain rectangles wider than the body; the clip trims them to the curve of
    // the nose and the straight sides.
    cairo_clip(cr);
    Fill(
        cr, [=](cairo_t* k) { cairo_rectangle(k, cx - 12, 0, 24, 24); }, style::RED);
    Fill(
        cr, [=](cairo_t* k) { cairo_rectangle(k, cx - 12, 60, 24, 6); }, style::RED);
    // The clip has to go before the outline is stroked, or the outer half of that line would be
    // cut away.
    cairo_restore(cr);
    PathFn window = [=](cairo_t* k) { path::Circle(k, cx, 40, 5); };
    Fill(cr, window, style::BLUE.Lighter(0.3));
    Stroke(cr, window, style::INK, 2);
    Stroke(cr, body, style::INK, 3);
}

void Smoke(Canvas& c, int kind) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    std::vector<std::array<double, 3>> puffs;
    // Kind 1 is one large puff; any other value gives the cluster of three.
    if (kind == 1) {
        puffs = {{r, r, r * 0.62}};
    } else {
        // With r = 48 the first puff is centred on (36, 52.8) with radius 21.6. The top puff comes
        // last and so overlaps the two lower ones.
        puffs = {{r - r * 0.25, r + r * 0.1, r * 0.45},
                 {r + r * 0.28, r + r * 0.12, r * 0.42},
                 {r, r - r * 0.25, r * 0.5}};
    }
    for (const auto& p : puffs) {
        cairo_new_path(cr);
        cairo_arc(cr, p[0], p[1], p[2], 0, 2 * M_PI);
        // The gradient starts up and to the left of the puff's centre, which lights it from that
        // side, and alpha drops to zero over the last quarter so that the puffs melt together.
        SetRadial(cr, p[0] - p[2] * 0.3, p[1] - p[2] * 0.3, 0, p[0], p[1], p[2],
                  {{0.0, Grey(1.0, 1.0)}, {0.75, Grey(0.9, 0.95)}, {1.0, Grey(0.82, 0.0)}});
        cairo_fill(cr);
    }
}

/// One frame of a blast at time t in [0, 1]: a flash, a fireball, a shock ring, sparks and smoke.
void Blast(Canvas& c, double t, const Rgba& hot, const Rgba& warm, const Rgba& smoke, std::uint64_t seed) {
    cairo_t* cr = c.Cr();
    const double R = c.Width() / 2.0 - 2, cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    // Every call with the same seed repeats the same random numbers. The frames of one blast must
    // share a seed, or its smoke and sparks would jump about between frames instead of moving.
    Rng rng(seed);
    // Smoke billows out behind the fireball and fades.
    for (int i = 0; i < 8; ++i) {
        const double a = rng.Range(0, 2 * M_PI), d = rng.Range(0.2, 0.45), rr = rng.Range(0.2, 0.3);
        // The skip comes after the three draws on purpose: early frames use up the same numbers as
        // later ones, so the sparks below get the same angles and speeds in every frame.
        if (t < 0.15) continue;
        // Stretches the remaining time to 0..1, so smoke starts at k = 0 when t is 0.15 and is
        // gone at k = 1.
        const double k = (t - 0.15) / 0.85;
        const double x = cx + std::cos(a) * R * d * (0.7 + 0.6 * k);
        // The distance factor grows from 0.7 to 1.3, and the last term lifts the smoke by up to
        // 12% of R, since y points down.
        const double y = cy + std::sin(a) * R * d * (0.7 + 0.6 * k) - k * R * 0.12;
        const double r = R * rr * (0.8 + 0.7 * k);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        const double alpha = 0.9 * std::pow(1 - k, 0.8);
        SetRadial(cr, x - r * 0.3, y - r * 0.3, 0, x, y, r,
                  {{0.0, smoke.Lighter(0.35).WithAlpha(alpha)},
                   {0.7, smoke.WithAlpha(alpha * 0.8)},
                   {1.0, smoke.WithAlpha(0.0)}});
        cairo_fill(cr);
    }
    // Shock ring.
    const double ringR = R * (0.3 + 0.68 * std::sqrt(t));
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, ringR, 0, 2 * M_PI);
    SetColor(cr, White(0.8 * (1 - t)));
    // The extra 1 keeps the line from reaching zero width while its alpha fades out.
    cairo_set_line_width(cr, R * 0.08 * (1 - t) + 1);
    cairo_stroke(cr);
    // Sparks flying out early.
    for (int i = 0; i < 10; ++i) {
        const double a = rng.Range(0, 2 * M_PI), speed = rng.Range(0.6, 1.0);
        if (t > 0.6) continue;
        const double d0 = R * (0.2 + t * speed * 1.2), d1 = d0 + R * 0.14 * (1 - t);
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
        cairo_line_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
        // Reaches zero just as the sparks are dropped at t = 0.6; without that cut-off the alpha
        // would turn negative.
        SetColor(cr, hot.WithAlpha(1 - t / 0.6));
        cairo_set_line_width(cr, R * 0.04);
        cairo_stroke(cr);
    }
    // The fireball: swells fast, then shrinks and cools.
    const double grow = t < 0.25 ? std::sqrt(t / 0.25) : 1.0 - (t - 0.25) / 0.75 * 0.45;
    const double ballR = R * 0.66 * grow;
    const double heat = 1.0 - t;
    // At the very start the radius is close to zero, which leaves nothing worth drawing and a
    // degenerate outline and gradient.
    if (ballR > 1) {
        std::vector<Point> lumps;
        for (int i = 0; i < 18; ++i) {
            // The wobble of up to 12% depends on the index and the seed but not on t, so the ball
            // keeps its lumps while it changes size.
            const double a = i * 2 * M_PI / 18, wob = 1 + 0.12 * std::sin(i * 2.7 + seed);
            lumps.emplace_back(cx + std::cos(a) * ballR * wob, cy + std::sin(a) * ballR * wob);
        }
        // The huge radius is clamped at each corner to half of its shorter edge, which turns the
        // 18 points into one rounded outline.
        PathFn ball = [lumps](cairo_t* k) { path::RoundPolygon(k, lumps, 1e9); };
        cairo_new_path(cr);
        ball(cr);
        SetRadial(cr, cx, cy - ballR * 0.2, 0, cx, cy, ballR * 1.1,
                  {{0.0, hot.Lighter(0.85 * heat)},
                   {0.3, hot.WithAlpha(0.95)},
                   {0.75, warm.WithAlpha(0.9 * (0.4 + 0.6 * heat))},
                   {1.0, warm.Darker(0.3).WithAlpha(0.6 * heat)}});
        cairo_fill(cr);
    }
    // The first frames flash white.
    if (t < 0.2) {
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, R * 0.5, 0, 2 * M_PI);
        // The flash fades to nothing at t = 0.2. With 8 frames it shows in the first two, at alpha
        // 0.69 and 0.06.
        SetRadial(cr, cx, cy, 0, cx, cy, R * 0.5, {{0.0, White(1 - t * 5)}, {1.0, White(0.0)}});
        cairo_fill(cr);
    }
}

void Bomb(Canvas& c) {
    cairo_t* cr = c.Cr();
    // The bomb is laid out in fixed pixels for its 96 by 96 picture. The ball covers y = 20 to 88,
    // which leaves the space above it for the cap and the fuse.
    const double cx = 48, cy = 54, r = 34;
    PathFn ball = [=](cairo_t* k) { path::Circle(k, cx, cy, r); };
    Shadow(cr, ball, 0, 3, 4, style::SHADOW);
    cairo_new_path(cr);
    ball(cr);
    SetRadial(cr, cx - 12, cy - 14, 2, cx, cy, r, {{0.0, Rgba::Hex(0x6A6F92)}, {1.0, Rgba::Hex(0x23243A)}});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_new_path(cr);
    ball(cr);
    // Cuts the red stripe to the round ball. It is lifted again before the eyes, the cap and the
    // outlines are drawn.
    cairo_clip(cr);
    Fill(
        cr, [=](cairo_t* k) { cairo_rectangle(k, cx - r, cy + 6, 2 * r, 10); }, style::RED);
    cairo_restore(cr);
    // Angry little eyes make it read as the boss's, not the player's.
    for (int s : {-1, 1}) {
        PathFn eye = [=](cairo_t* k) {
            path::RoundPolygon(
                k,
                {{cx + s * 5, cy - 6}, {cx + s * 17, cy - 10}, {cx + s * 15, cy + 1}, {cx + s * 6, cy + 1}},
                2);
        };
        Fill(cr, eye, Rgba::Hex(0xFFE14D));
    }
    // Painted after the stripe and the eyes, so the highlight lies over them like a shine on the
    // surface.
    Gloss(cr, ball, 0.35, 0.45);
    PathFn cap = [=](cairo_t* k) { path::RoundRect(k, cx - 9, cy - r - 6, 18, 12, 3); };
    Fill(cr, cap, Rgba::Hex(0x8C95AD));
    Stroke(cr, cap, style::INK, 3);
    // The ball's outline follows the cap, so its line runs across the cap's lower half and the cap
    // seems to sit behind the rim.
    Stroke(cr, ball, style::INK, 4);
    Stroke(
        cr,
        [=](cairo_t* k) {
            // The fuse begins at y = 14, the top edge of the cap, and leads to the spark; these
            // offsets from cy - r have to change together.
            cairo_move_to(k, cx, cy - r - 6);
            cairo_curve_to(k, cx + 4, cy - r - 14, cx + 12, cy - r - 12, cx + 16, cy - r - 16);
        },
        Rgba::Hex(0xC9A066), 4);
    PathFn spark = [=](cairo_t* k) { path::Star(k, cx + 17, cy - r - 17, 6, 9, 4); };
    Shadow(cr, spark, 0, 0, 5, Rgba::Hex(0xFF8A1F));
    Fill(cr, spark, Rgba::Hex(0xFFE14D));
}

void Shield(Canvas& c) {
    cairo_t* cr = c.Cr();
    // The centre is measured up from the bottom edge, so the bubble stands 4 pixels above it
    // whatever the height. At 256 by 256 the radius is 124.
    const double r = c.Width() / 2.0 - 4, cx = c.Width() / 2.0, cy = c.Height() - r - 4;
    PathFn bubble = [=](cairo_t* k) { path::Circle(k, cx, cy, r); };
    cairo_new_path(cr);
    bubble(cr);
    // The first circle has half the radius, so everything inside it keeps the faint first stop.
    // The middle stays see-through and the tint gathers at the rim.
    SetRadial(
        cr, cx, cy, r * 0.5, cx, cy, r,
        {{0.0, Rgba{0.55, 0.85, 1, 0.08}}, {0.8, Rgba{0.45, 0.8, 1, 0.3}}, {1.0, Rgba{0.7, 0.92, 1, 0.75}}});
    cairo_fill(cr);
    Stroke(cr, bubble, Rgba{0.85, 0.97, 1, 0.95}, 5);
    Fill(
        cr, [=](cairo_t* k) { path::Ellipse(k, cx - r * 0.42, cy - r * 0.5, r * 0.24, r * 0.12); },
        White(0.75));
    Fill(
        cr, [=](cairo_t* k) { path::Circle(k, cx - r * 0.7, cy - r * 0.18, r * 0.06); }, White(0.6));
}

void LaserHand(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    cairo_arc(cr, r, r, r - 1, 0, 2 * M_PI);
    // Pink is baked into this glow, so unlike the white sprites it brings its own hue. The core
    // stays almost pure white to 0.3 of the radius.
    SetRadial(cr, r, r, 0, r, r, r - 1,
              {{0.0, White(1.0)},
               {0.3, White(0.95)},
               {0.55, Rgba{1, 0.5, 0.9, 0.6}},
               {1.0, Rgba{1, 0.3, 0.8, 0.0}}});
    cairo_fill(cr);
}

void Beam(Canvas& c) {
    cairo_t* cr = c.Cr();
    // Across the beam (vertical in the picture): soft edges, a solid white core.
    cairo_rectangle(cr, 0, 0, c.Width(), c.Height());
    // The stops are symmetric about the middle and nothing varies along x, so the picture can be
    // stretched lengthways without showing it. At 32 high the solid core covers about y = 13.4 to
    // 18.6.
    SetLinear(cr, 0, 0, 0, c.Height(),
              {{0.0, White(0.0)},
               {0.3, White(0.55)},
               {0.42, White(1.0)},
               {0.58, White(1.0)},
               {0.7, White(0.55)},
               {1.0, White(0.0)}});
    cairo_fill(cr);
}

void LaserHit(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    cairo_arc(cr, r, r, r - 2, 0, 2 * M_PI);
    SetRadial(cr, r, r, 0, r, r, r - 2, {{0.0, White(1.0)}, {0.25, White(0.9)}, {1.0, White(0.0)}});
    cairo_fill(cr);
    // The long star has its points along the axes. The second one is turned by 45 degrees, so its
    // shorter points fall in the gaps and give eight rays.
    Fill(
        cr, [=](cairo_t* k) { path::Star(k, r, r, 4, r * 0.95, r * 0.16, -90); }, White(0.95));
    Fill(
        cr, [=](cairo_t* k) { path::Star(k, r, r, 4, r * 0.55, r * 0.12, -45); }, White(0.8));
}

void Snowflake(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double r = c.Width() / 2.0;
    PathFn flake = [=](cairo_t* k) { EmblemPath(k, Emblem::Snow, r, r, r - 4); };
    // The pale blue halo has no offset and is painted first; it sets the white flake off from
    // light backgrounds.
    Shadow(cr, flake, 0, 0, 3, Rgba{0.6, 0.8, 1.0, 0.6});
    Fill(cr, flake, White(1.0));
}

void Confetti(Canvas& c) {
    cairo_t* cr = c.Cr();
    // Capturing the canvas by reference is fine here, because the callback is used up before the
    // function returns. At 28 by 16 the piece is 24 by 12.
    PathFn piece = [&](cairo_t* k) { path::RoundRect(k, 2, 2, c.Width() - 4, c.Height() - 4, 3); };
    cairo_new_path(cr);
    piece(cr);
    SetLinear(cr, 0, 0, 0, c.Height(), {{0.0, Grey(1.0)}, {1.0, Grey(0.8)}});
    cairo_fill(cr);
}

void Firework(Canvas& c) {
    cairo_t* cr = c.Cr();
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0, R = c.Width() / 2.0 - 6;
    const Rgba colors[] = {style::YELLOW, style::PINK, style::BLUE.Lighter(0.2), style::GREEN.Lighter(0.2),
                           style::ORANGE};
    for (int i = 0; i < 20; ++i) {
        const double a = i * 2 * M_PI / 20, len = (i % 2 ? 0.75 : 1.0) * R;
        // Five colours against alternating long and short rays: each colour appears four times,
        // twice on a long ray and twice on a short one. The ray count should stay a multiple of
        // ten to keep this even.
        const Rgba col = colors[i % 5];
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a) * R * 0.25, cy + std::sin(a) * R * 0.25);
        cairo_line_to(cr, cx + std::cos(a) * len * 0.85, cy + std::sin(a) * len * 0.85);
        // The gradient starts at the centre but the line only at 0.25 R, so a long ray begins at
        // about a quarter of its alpha and brightens outwards.
        SetLinear(cr, cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len,
                  {{0.0, col.WithAlpha(0.0)}, {1.0, col}});
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        // The star sits at 0.9 of the ray's length, just past the end of the line at 0.85, and its
        // lighter tone is drawn over the line.
        const double tx = cx + std::cos(a) * len * 0.9, ty = cy + std::sin(a) * len * 0.9;
        Fill(
            cr, [=](cairo_t* k) { path::Star(k, tx, ty, 4, 9, 3, 0); }, col.Lighter(0.5));
    }
    // The hub is painted last; its radius of 0.28 R reaches past the inner ends of the rays at
    // 0.25 R and softens them.
    cairo_arc(cr, cx, cy, R * 0.28, 0, 2 * M_PI);
    SetRadial(cr, cx, cy, 0, cx, cy, R * 0.28, {{0.0, White(1.0)}, {1.0, White(0.0)}});
    cairo_fill(cr);
}

}  // namespace

void BakeEffects(ArtBook& book) {
    const char* atlas = ATLAS;
    // The lambda captures atlas by reference, so each sprite goes to the page named at the moment
    // of the call. Moving an add across one of the assignments below moves its sprite to another
    // page.
    auto add = [&](const std::string& name, int w, int h, double ppu,
                   const std::function<void(Canvas&)>& draw) {
        book.Add(atlas, Paint("Images/Effect/" + name, w, h, ppu, draw));
    };
    add("blood", 64, 84, 128, Blood);
    // The dust puff fills only the middle of its picture: the largest balls blow their dust at several
    // times the picture's size.
    add("dust", 128, 128, 128, [](Canvas& c) { SoftBlob(c, 0.45, 0.55); });
    add("blob", 128, 128, 128, [](Canvas& c) { SoftBlob(c, 0.7); });
    // The three rings differ in thickness alone; their outer radius is the same, so they can
    // replace each other at one scale.
    add("ring_1", 256, 256, 256, [](Canvas& c) { Ring(c, 22); });
    add("ring_2", 256, 256, 256, [](Canvas& c) { Ring(c, 14); });
    add("ring_3", 256, 256, 256, [](Canvas& c) { Ring(c, 8); });
    add("streak", 28, 110, 256, Streak);
    add("power_up", 256, 256, 200, PowerUp);
    atlas = ROCKET_ATLAS;
    add("rocket", 40, 100, 250, Rocket);
    add("smoke_1", 96, 96, 192, [](Canvas& c) { Smoke(c, 1); });
    add("smoke_2", 96, 96, 192, [](Canvas& c) { Smoke(c, 2); });
    for (int i = 0; i < ROCKET_BLAST_FRAMES; ++i) {
        add("rocket_blast_" + std::to_string(i), 192, 192, 192, [i](Canvas& c) {
            // Each frame samples the middle of its time slot: 0.0625 for the first of 8 and 0.9375
            // for the last. The ends 0 and 1, where the ball has no size or the blast has faded,
            // are thus avoided.
            Blast(c, (i + 0.5) / ROCKET_BLAST_FRAMES, Rgba::Hex(0xFFE45A), Rgba::Hex(0xFF7A1A), Grey(0.55),
                  7);
        });
    }
    atlas = BOMB_ATLAS;
    add("bomb", 96, 96, 192, Bomb);
    for (int i = 0; i < BOMB_EXPLODE_FRAMES; ++i) {
        add("bomb_explode_" + std::to_string(i), 256, 256, 128, [i](Canvas& c) {
            // The same blast in darker colours with its own seed, so its smoke and sparks are laid
            // out differently from the rocket's. With 9 frames t runs from about 0.056 to 0.944.
            Blast(c, (i + 0.5) / BOMB_EXPLODE_FRAMES, Rgba::Hex(0xFFD23F), Rgba::Hex(0xE8452E),
                  Rgba::Hex(0x4A3A5A), 11);
        });
    }
    {
        // The shield bypasses add because its pivot must be set before the book takes the sprite.
        // It names ATLAS outright, since atlas still points at the bomb page here.
        Sprite s = Paint("Images/Effect/shield", 256, 256, 200, Shield);
        s.PivotY = 0.1;  // placed at the cannon's feet, the bubble rises over it
        book.Add(ATLAS, std::move(s));
    }
    atlas = LASER_ATLAS;
    add("laser_hand", 64, 64, 256, LaserHand);
    add("laser_beam", 32, 32, 256, Beam);
    add("laser_hit", 128, 128, 256, LaserHit);
    // Switches back to the common page; without this the last three sprites would land on the
    // laser's page.
    atlas = ATLAS;
    add("snowflake", 48, 48, 100, Snowflake);
    add("confetti", 28, 16, 100, Confetti);
    add("firework", 256, 256, 100, Firework);
}

}  // namespace qv::bake
