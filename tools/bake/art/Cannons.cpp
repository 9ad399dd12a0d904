// The eleven cannons: a carriage on two wheels with one to three barrels pointing up. Each is a skeleton
// (its parts in the atlas "cannon_<id>", flashes and shadow in "cannons", its icon in "cannon_icons") with
// the animations "idle" and "fire_01", wheel slots "Wheel_L"/"Wheel_R" on their own bones (the game turns
// them), laser hands "laser_l"/"laser_r" on cannons 7 and 8 and rocket pods on cannons 9 and 10. At unit
// scale a cannon stands on y = 0 and is about 1 unit wide and tall.

#include <cmath>
#include <string>
#include <vector>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Emblems.h"
#include "tools/bake/art/Parts.h"
#include "tools/bake/art/SkeletonPainter.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

// Pages: the parts every cannon shares, each cannon's own parts, and the still pictures for the UI. The game
// decodes a page when a sprite of it is first asked for, so only the cannon in play costs memory.
constexpr const char* ATLAS = "cannons";
constexpr const char* ICON_ATLAS = "cannon_icons";
std::string CannonAtlas(int id) { return "cannon_" + std::to_string(id); }
constexpr double PPU = 256.0;
constexpr double LINE = 0.026;     // outline width in units
// BuildCannon uses this height for the bone and again for the muzzle and emitter points in the
// metadata, so both move together when it changes.
constexpr double BODY_Y = 0.1;     // body bone above the root
constexpr double BARREL_Y = 0.34;  // barrel bones above the body bone
constexpr double POD_Y = 0.3;      // rocket pod bones above the body bone
// The laser bones and the "laserEmitters" metadata both read this pair, which keeps the reported
// beam origin on the drawn lens.
constexpr double LASER_X = 0.47;   // laser hand bones (the lenses) beside …
constexpr double LASER_Y = 0.48;   // … and above the body bone

enum class Addon { None, Laser, Rockets };
enum class BarrelStyle { Classic, Candy, Gatling, Laser, Mortar, Ice };
enum class BodyStyle { Dome, Box, Wedge };
enum class WheelStyle { Wood, Tyre, Star, Ice };
// The order matters: BakeCannons casts 0 to 3 to this type while it fills the flash list, and
// BuildCannon uses the value as an index into that list. A new style needs an entry at the same
// place in the names array there and a larger loop bound.
enum class FlashStyle { Fire, LaserPink, LaserTeal, Ice };

// The rows of LOOKS fill this struct by position, so inserting or moving a field means changing
// each row as well.
struct CannonLook {
    const char* Name;
    Rgba Body;
    Rgba Accent;
    Rgba Barrel;
    Rgba Wheel;
    // BuildCannon has mounts for 1, 2 and 3; another number would leave the cannon without barrel
    // bones.
    int Barrels;
    // This is the width of one barrel before its rings. Muzzle rings reach 1.3 times as far, which
    // the barrel part's canvas has to allow for.
    double BarrelW;
    double BarrelH;
    BarrelStyle Barrel_;
    BodyStyle Body_;
    WheelStyle Wheel_;
    Emblem Badge;
    Addon Extra;
    FlashStyle Flash;
};

// The index is the cannon's id, which also goes into its page, sprite paths and skeleton name, so
// reordering the rows gives existing ids a different cannon. The length has to agree with the loop
// in BakeCannons.
const CannonLook LOOKS[11] = {
    {"Red Rover", style::RED, style::YELLOW, Rgba::Hex(0x7D88A6), Rgba::Hex(0xC07A3E), 1, 0.25, 0.58,
     BarrelStyle::Classic, BodyStyle::Dome, WheelStyle::Wood, Emblem::Star, Addon::None, FlashStyle::Fire},
    {"Blue Twins", style::BLUE, Rgba::Hex(0xFFFFFF), Rgba::Hex(0x6E7C9E), Rgba::Hex(0x3B3F58), 2, 0.19, 0.54,
     BarrelStyle::Classic, BodyStyle::Box, WheelStyle::Tyre, Emblem::Bolt, Addon::None, FlashStyle::Fire},
    {"Green Bulldog", style::GREEN, Rgba::Hex(0xFFE14D), Rgba::Hex(0x5E6B80), Rgba::Hex(0x3B3F58), 1, 0.36,
     0.44, BarrelStyle::Mortar, BodyStyle::Wedge, WheelStyle::Tyre, Emblem::Gear, Addon::None,
     FlashStyle::Fire},
    {"Sunny", style::YELLOW, style::ORANGE, style::ORANGE, Rgba::Hex(0xFFFFFF), 1, 0.26, 0.56,
     BarrelStyle::Candy, BodyStyle::Dome, WheelStyle::Star, Emblem::Heart, Addon::None, FlashStyle::Fire},
    {"Purple Trident", style::PURPLE, style::GOLD, Rgba::Hex(0xC9B8FF), Rgba::Hex(0x4A3A78), 3, 0.16, 0.5,
     BarrelStyle::Classic, BodyStyle::Wedge, WheelStyle::Star, Emblem::Diamond, Addon::None,
     FlashStyle::Fire},
    {"Candy Pop", style::PINK, Rgba::Hex(0x7FE7C4), Rgba::Hex(0xFF6FB5), Rgba::Hex(0x7FE7C4), 1, 0.27, 0.56,
     BarrelStyle::Candy, BodyStyle::Dome, WheelStyle::Tyre, Emblem::Flower, Addon::None, FlashStyle::Fire},
    {"Orange Gatling", style::ORANGE, Rgba::Hex(0x3B3F58), Rgba::Hex(0x8C95AD), Rgba::Hex(0x3B3F58), 1, 0.34,
     0.56, BarrelStyle::Gatling, BodyStyle::Box, WheelStyle::Tyre, Emblem::Flame, Addon::None,
     FlashStyle::Fire},
    {"Pink Laser", Rgba::Hex(0xF4F1FF), Rgba::Hex(0xFF3CC8), Rgba::Hex(0xE6E1F5), Rgba::Hex(0x4A4466), 1,
     0.26, 0.52, BarrelStyle::Laser, BodyStyle::Dome, WheelStyle::Tyre, Emblem::Atom, Addon::Laser,
     FlashStyle::LaserPink},
    {"Teal Laser", Rgba::Hex(0x41486A), Rgba::Hex(0x2DF0D8), Rgba::Hex(0x5A6288), Rgba::Hex(0x2A2F48), 1,
     0.26, 0.52, BarrelStyle::Laser, BodyStyle::Wedge, WheelStyle::Tyre, Emblem::Hex, Addon::Laser,
     FlashStyle::LaserTeal},
    {"Rocket Rex", Rgba::Hex(0x7FA33A), style::ORANGE, Rgba::Hex(0x66705A), Rgba::Hex(0x3B3F30), 1, 0.3, 0.52,
     BarrelStyle::Mortar, BodyStyle::Box, WheelStyle::Tyre, Emblem::Flame, Addon::Rockets, FlashStyle::Fire},
    {"Frost Giant", Rgba::Hex(0x8ED8FF), Rgba::Hex(0xFFFFFF), Rgba::Hex(0xBFEFFF), Rgba::Hex(0xDFF6FF), 1,
     0.28, 0.56, BarrelStyle::Ice, BodyStyle::Dome, WheelStyle::Ice, Emblem::Snow, Addon::Rockets,
     FlashStyle::Ice},
};

// ---- body ----

void BodyPath(cairo_t* cr, BodyStyle body) {
    // Painting space has y pointing down, so the body's top is negative. The three shapes share a
    // bottom edge at 0.22, which lets DrawBody put the band, rivets and shade at fixed heights for
    // each of them.
    switch (body) {
        case BodyStyle::Dome:
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -0.4, 0.14);
            cairo_line_to(cr, -0.4, 0.02);
            cairo_curve_to(cr, -0.4, -0.2, -0.2, -0.24, 0, -0.24);
            cairo_curve_to(cr, 0.2, -0.24, 0.4, -0.2, 0.4, 0.02);
            cairo_line_to(cr, 0.4, 0.14);
            // The first arc starts at (0.32 + 0.08, 0.14), just where the side line ended, and
            // runs down to (0.32, 0.22). Cairo joins the current point to the start of the next
            // arc with a straight line, and that line is the flat bottom edge.
            cairo_arc(cr, 0.32, 0.14, 0.08, 0, M_PI / 2);
            cairo_arc(cr, -0.32, 0.14, 0.08, M_PI / 2, M_PI);
            cairo_close_path(cr);
            break;
        case BodyStyle::Box:
            path::RoundPolygon(
                cr, {{-0.4, 0.22}, {-0.4, -0.1}, {-0.3, -0.2}, {0.3, -0.2}, {0.4, -0.1}, {0.4, 0.22}}, 0.07);
            break;
        case BodyStyle::Wedge:
            path::RoundPolygon(cr, {{-0.41, 0.22}, {-0.3, -0.22}, {0.3, -0.22}, {0.41, 0.22}}, 0.08);
            break;
    }
}

// Paints from back to front: the base, then the band and shade clipped to the silhouette, then the
// badge, and the ink outline at the very end. The same path function serves for fill, clip and
// outline, so the three can't drift apart.
void DrawBody(cairo_t* cr, const CannonLook& look) {
    PathFn shape = [&](cairo_t* k) { BodyPath(k, look.Body_); };
    Sticker(cr, shape, StickerStyle{look.Body, style::INK, 0, 0.3, 0.25, 0.4});
    // A cairo clip can be narrowed but not widened again except by restoring the state, so the
    // save here pairs with the restore before the badge.
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    // An accent band across the lower body with rivets.
    cairo_new_path(cr);
    cairo_rectangle(cr, -0.5, 0.08, 1.0, 0.07);
    SetColor(cr, look.Accent);
    cairo_fill(cr);
    Stroke(
        cr, [](cairo_t* k) { cairo_rectangle(k, -0.5, 0.08, 1.0, 0.07); }, look.Accent.Darker(0.35), 0.012);
    // This gives five rivets, at -0.3, -0.15, 0, 0.15 and 0.3. The bound is 0.31 because repeated
    // adding of 0.15 may land slightly above 0.3 and would then lose the last one. Their y of
    // 0.115 is the middle of the band, which runs from 0.08 to 0.15.
    for (double x = -0.3; x <= 0.31; x += 0.15) {
        Fill(
            cr, [x](cairo_t* k) { path::Circle(k, x, 0.115, 0.018); }, look.Accent.Darker(0.3));
        Fill(
            cr, [x](cairo_t* k) { path::Circle(k, x - 0.005, 0.11, 0.007); }, Rgba{1, 1, 1, 0.6});
    }
    // A soft shade at the bottom so the wheels sit in front of something.
    cairo_new_path(cr);
    cairo_rectangle(cr, -0.5, 0.15, 1.0, 0.1);
    // The ramp ends at 0.24 but the body ends at 0.22, so the darkest alpha that shows is about
    // 0.14 and not the full 0.18.
    SetLinear(cr, 0, 0.15, 0, 0.24, {{0.0, Rgba{0, 0, 0, 0.0}}, {1.0, Rgba{0, 0, 0, 0.18}}});
    cairo_fill(cr);
    cairo_restore(cr);
    // The badge in a round plate.
    PathFn plate = [](cairo_t* k) { path::Circle(k, 0, -0.06, 0.1); };
    Fill(cr, plate, look.Body.Darker(0.18));
    Stroke(cr, plate, look.Body.Darker(0.45), 0.012);
    PathFn badge = [&](cairo_t* k) { EmblemPath(k, look.Badge, 0, -0.06, 0.065); };
    Fill(cr, badge, look.Accent);
    Stroke(cr, badge, look.Accent.Darker(0.4), 0.01);
    // Drawn after the clip is gone, so the line can straddle the edge at full width and the band
    // and shade can't cover its inner half.
    Stroke(cr, shape, style::INK, LINE);
}

// ---- barrels ----

void Tube(cairo_t* cr, double w, double top, double bottom, const Rgba& color) {
    // Takes the two end heights, with top the smaller number because y points down. The cylinder
    // shading spans -w/2 to w/2 around the current origin, so a caller that wants a tube off
    // centre translates first, as the Gatling barrel does.
    PathFn tube = [=](cairo_t* k) { path::RoundRect(k, -w / 2, top, w, bottom - top, w * 0.12); };
    cairo_new_path(cr);
    tube(cr);
    SetCylinder(cr, -w / 2, w / 2, color);
    cairo_fill(cr);
    Stroke(cr, tube, style::INK, LINE);
}

// Unlike Tube, this takes the centre height and a thickness: y = top + 0.045 with h = 0.09 covers
// top to top + 0.09. Rings are painted after the tube they wrap, so they hide the tube's side
// outlines.
void Ring(cairo_t* cr, double w, double y, double h, const Rgba& color) {
    PathFn ring = [=](cairo_t* k) { path::RoundRect(k, -w / 2, y - h / 2, w, h, h * 0.4); };
    cairo_new_path(cr);
    ring(cr);
    SetCylinder(cr, -w / 2, w / 2, color);
    cairo_fill(cr);
    Stroke(cr, ring, style::INK, LINE);
}

// The barrel's part is centred; its muzzle is at the top (y = −h/2) and its base at the bottom.
void DrawBarrel(cairo_t* cr, const CannonLook& look, double w, double h) {
    // BuildCannon passes the barrel height plus 0.04, and the 0.02 taken off here puts the muzzle
    // exactly half a barrel above the centre. For a height of 0.58, h is 0.62, top is -0.29 and
    // bottom is 0.30. The extra 0.01 at the base goes behind the body.
    const double top = -h / 2 + 0.02, bottom = h / 2 - 0.01;
    switch (look.Barrel_) {
        case BarrelStyle::Classic:
            Tube(cr, w, top + 0.04, bottom, look.Barrel);
            Ring(cr, w * 1.05, bottom - h * 0.38, 0.045, look.Accent);
            Ring(cr, w * 1.3, top + 0.045, 0.09, look.Barrel.Lighter(0.1));
            break;
        case BarrelStyle::Candy: {
            Tube(cr, w, top + 0.04, bottom, Rgba::Hex(0xFFFFFF));
            cairo_save(cr);
            cairo_new_path(cr);
            // This must be the same rounded rectangle that Tube has just drawn, from top + 0.04 to
            // bottom, or the stripes would spill over its corners or stop short of them.
            path::RoundRect(cr, -w / 2, top + 0.04, w, bottom - top - 0.04, w * 0.12);
            cairo_clip(cr);
            // Each stripe is 0.05 high with 0.07 of white below it, and climbs 0.12 from left to
            // right. Because of that slant the loop starts 0.2 above the tube and ends 0.2 below
            // it; starting at the ends would leave unstriped corners. The stripes are twice as
            // wide as the tube, so the clip hides their ends.
            for (double y = top - 0.2; y < bottom + 0.2; y += 0.12) {
                cairo_new_path(cr);
                cairo_move_to(cr, -w, y);
                cairo_line_to(cr, w, y - 0.12);
                cairo_line_to(cr, w, y - 0.07);
                cairo_line_to(cr, -w, y + 0.05);
                cairo_close_path(cr);
                SetColor(cr, look.Barrel.WithAlpha(0.9));
                cairo_fill(cr);
            }
            cairo_new_path(cr);
            // The stripes cover the cylinder shading of the white tube, so a translucent dark,
            // light, dark ramp goes over both to make the barrel look round again.
            cairo_rectangle(cr, -w / 2, top, w, bottom - top);
            SetLinear(cr, -w / 2, 0, w / 2, 0,
                      {{0.0, Rgba{0, 0, 0, 0.25}}, {0.3, Rgba{1, 1, 1, 0.3}}, {1.0, Rgba{0, 0, 0, 0.3}}});
            cairo_fill(cr);
            cairo_restore(cr);
            // The stripes also covered the inner half of the tube's outline, so it is stroked
            // again now that the clip is off.
            Stroke(
                cr,
                [=](cairo_t* k) { path::RoundRect(k, -w / 2, top + 0.04, w, bottom - top - 0.04, w * 0.12); },
                style::INK, LINE);
            Ring(cr, w * 1.3, top + 0.045, 0.09, look.Accent);
            break;
        }
        case BarrelStyle::Gatling: {
            // Three tubes set 1.05 widths apart span 3.1 tube widths, and dividing by 3.2 keeps
            // them just inside w. With w = 0.34 a tube is about 0.106 wide and the outer edges lie
            // near 0.165, against a half width of 0.17.
            const double tw = w / 3.2;
            for (int i = -1; i <= 1; ++i) {
                cairo_save(cr);
                cairo_translate(cr, i * tw * 1.05, 0);
                // The middle tube stands 0.03 taller than its neighbours. The bore below uses the
                // same choice, which puts each hole 0.03 under the top of its own tube.
                Tube(cr, tw, top + (i == 0 ? 0.0 : 0.03), bottom - 0.05, look.Barrel);
                Fill(
                    cr, [=](cairo_t* k) { path::Circle(k, 0, top + (i == 0 ? 0.03 : 0.06), tw * 0.28); },
                    style::INK);
                cairo_restore(cr);
            }
            // The two rings come after the loop because they have to wrap all three tubes and bind
            // them into one barrel.
            Ring(cr, w * 1.08, top + 0.14, 0.05, look.Accent.Lighter(0.25));
            Ring(cr, w * 1.12, bottom - 0.1, 0.1, look.Body);
            break;
        }
        case BarrelStyle::Laser: {
            // The tube starts 0.12 below the muzzle to leave room for the prongs and the lens.
            Tube(cr, w * 0.72, top + 0.12, bottom, look.Barrel);
            for (int i = 0; i < 3; ++i) {
                const double y = top + 0.2 + i * 0.085;
                // With no offset, the blurred shadow in the accent colour becomes a glow around
                // the ring. It has to be painted first, so that the solid ring covers its middle
                // and just the halo shows.
                Shadow(
                    cr, [=](cairo_t* k) { path::RoundRect(k, -w * 0.45, y - 0.02, w * 0.9, 0.04, 0.02); }, 0,
                    0, 5, look.Accent.WithAlpha(0.8));
                Ring(cr, w * 0.9, y, 0.04, look.Accent.Lighter(0.3));
            }
            // Two prongs cradling a glowing lens.
            for (int side : {-1, 1}) {
                // Multiplying each x by side mirrors one set of points, so an edit to the prong
                // stays symmetrical.
                PathFn prong = [=](cairo_t* k) {
                    path::RoundPolygon(k,
                                       {{side * w * 0.2, top + 0.16},
                                        {side * w * 0.5, top + 0.02},
                                        {side * w * 0.42, top},
                                        {side * w * 0.08, top + 0.1}},
                                       0.015);
                };
                Fill(cr, prong, look.Barrel.Lighter(0.2));
                Stroke(cr, prong, style::INK, LINE * 0.8);
            }
            PathFn lens = [=](cairo_t* k) { path::Circle(k, 0, top + 0.07, w * 0.22); };
            Shadow(cr, lens, 0, 0, 10, look.Accent);
            cairo_new_path(cr);
            lens(cr);
            // The inner circle of the gradient is shifted up and to the left of the lens, which
            // puts the white highlight off centre and makes the disc look like a ball.
            SetRadial(cr, -0.015, top + 0.055, 0.0, 0, top + 0.07, w * 0.22,
                      {{0.0, Rgba{1, 1, 1, 1}}, {0.5, look.Accent.Lighter(0.5)}, {1.0, look.Accent}});
            cairo_fill(cr);
            Stroke(cr, lens, style::INK, LINE * 0.8);
            break;
        }
        case BarrelStyle::Mortar:
            Tube(cr, w, top + 0.06, bottom, look.Barrel);
            Ring(cr, w * 1.06, top + 0.2, 0.05, look.Accent);
            Ring(cr, w * 1.06, top + 0.3, 0.05, look.Accent);
            Ring(cr, w * 1.25, top + 0.05, 0.1, look.Barrel.Lighter(0.15));
            // Painted over the muzzle ring, the dark ellipse reads as the open mouth of the
            // barrel.
            Fill(
                cr, [=](cairo_t* k) { path::Ellipse(k, 0, top + 0.02, w * 0.42, 0.03); }, style::INK);
            break;
        case BarrelStyle::Ice: {
            // The ice barrel doesn't use Tube: its jagged top needs its own outline. The highest
            // tip is at x = 0.22w and touches top, so the muzzle height still agrees with the
            // other styles.
            PathFn shard = [=](cairo_t* k) {
                path::RoundPolygon(k,
                                   {{-w / 2, bottom},
                                    {-w * 0.46, top + 0.1},
                                    {-w * 0.2, top + 0.02},
                                    {0, top + 0.06},
                                    {w * 0.22, top},
                                    {w * 0.46, top + 0.08},
                                    {w / 2, bottom}},
                                   0.02);
            };
            cairo_new_path(cr);
            shard(cr);
            SetLinear(cr, -w / 2, 0, w / 2, 0,
                      {{0.0, look.Barrel.Darker(0.15)},
                       {0.3, Rgba{1, 1, 1, 1}},
                       {0.6, look.Barrel},
                       {1.0, look.Barrel.Darker(0.25)}});
            cairo_fill(cr);
            // Facet lines.
            cairo_new_path(cr);
            cairo_move_to(cr, -w * 0.2, top + 0.05);
            cairo_line_to(cr, -w * 0.1, bottom);
            cairo_move_to(cr, w * 0.22, top + 0.03);
            cairo_line_to(cr, w * 0.15, bottom);
            SetColor(cr, Rgba{1, 1, 1, 0.7});
            cairo_set_line_width(cr, 0.012);
            cairo_stroke(cr);
            Stroke(cr, shard, Rgba::Hex(0x2B5C8C), LINE);
            Ring(cr, w * 1.12, bottom - 0.12, 0.06, Rgba::Hex(0xFFFFFF));
            break;
        }
    }
}

// ---- wheels, flashes and add-ons ----

void DrawWheel(cairo_t* cr, const CannonLook& look) {
    // The wheel bones stand 0.16 above the root, the same as this radius, so the tyre touches y =
    // 0. A different radius needs new bone heights and perhaps a larger part: the 0.36 canvas
    // leaves 0.02 around the tyre, of which the outline takes 0.013.
    const double r = 0.16;
    PathFn tyre = [=](cairo_t* k) { path::Circle(k, 0, 0, r); };
    switch (look.Wheel_) {
        case WheelStyle::Wood: {
            Fill(cr, tyre, look.Wheel.Darker(0.25));
            PathFn rim = [=](cairo_t* k) { path::Circle(k, 0, 0, r * 0.8); };
            Fill(cr, rim, look.Wheel);
            // Six spokes at 60 degrees, each drawn from the centre straight up in a turned frame.
            // The save and restore inside the loop keep the rotations from adding up.
            for (int i = 0; i < 6; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * M_PI / 3);
                Fill(
                    cr, [=](cairo_t* k) { path::RoundRect(k, -0.018, -r * 0.78, 0.036, r * 0.78, 0.01); },
                    look.Wheel.Darker(0.35));
                cairo_restore(cr);
            }
            Stroke(cr, rim, look.Wheel.Darker(0.45), 0.012);
            break;
        }
        case WheelStyle::Tyre: {
            Fill(cr, tyre, look.Wheel);
            // Tread notches make the turning visible.
            for (int i = 0; i < 10; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * M_PI / 5);
                Fill(
                    cr, [=](cairo_t* k) { path::RoundRect(k, -0.014, -r, 0.028, 0.035, 0.008); },
                    look.Wheel.Lighter(0.2));
                cairo_restore(cr);
            }
            PathFn hub = [=](cairo_t* k) { path::Circle(k, 0, 0, r * 0.58); };
            cairo_new_path(cr);
            hub(cr);
            SetRadial(cr, -0.03, -0.03, 0, 0, 0, r * 0.58,
                      {{0.0, look.Body.Lighter(0.4)}, {1.0, look.Body.Darker(0.1)}});
            cairo_fill(cr);
            Stroke(cr, hub, style::INK, 0.014);
            // Five bolts, 72 degrees apart, on a circle of 0.36r. Their outer edge is at about
            // 0.074, well inside the hub's radius of 0.093.
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5;
                Fill(
                    cr,
                    [=](cairo_t* k) {
                        path::Circle(k, std::cos(a) * r * 0.36, std::sin(a) * r * 0.36, 0.016);
                    },
                    style::INK);
            }
            break;
        }
        case WheelStyle::Star: {
            Fill(cr, tyre, look.Wheel);
            PathFn rim = [=](cairo_t* k) { path::Circle(k, 0, 0, r * 0.72); };
            Fill(cr, rim, look.Body.Lighter(0.2));
            PathFn star = [=](cairo_t* k) { path::Star(k, 0, 0, 5, r * 0.62, r * 0.28); };
            Fill(cr, star, look.Accent);
            Stroke(cr, star, look.Accent.Darker(0.4), 0.01);
            Stroke(cr, rim, style::INK, 0.012);
            break;
        }
        case WheelStyle::Ice: {
            cairo_new_path(cr);
            tyre(cr);
            SetRadial(cr, -0.04, -0.05, 0, 0, 0, r,
                      {{0.0, Rgba{1, 1, 1, 1}}, {1.0, look.Wheel.Darker(0.15)}});
            cairo_fill(cr);
            PathFn flake = [=](cairo_t* k) { EmblemPath(k, Emblem::Snow, 0, 0, r * 0.72); };
            Fill(cr, flake, Rgba::Hex(0x6CC4F0));
            break;
        }
    }
    // The axle, gloss and outline are common to the four styles and come last, so that none of the
    // fills above can cover them.
    Fill(
        cr, [=](cairo_t* k) { path::Circle(k, 0, 0, 0.028); }, style::INK);
    Gloss(cr, tyre, 0.25, 0.4);
    Stroke(cr, tyre, style::INK, LINE);
}

// Fire has no case of its own and takes the default, as would a style added later without one.
Rgba FlashColor(FlashStyle f) {
    switch (f) {
        case FlashStyle::LaserPink:
            return Rgba::Hex(0xFF3CC8);
        case FlashStyle::LaserTeal:
            return Rgba::Hex(0x2DF0D8);
        case FlashStyle::Ice:
            return Rgba::Hex(0x6CCBFF);
        default:
            return Rgba::Hex(0xFF8A1F);
    }
}

// Builds a fan of long and short points over a half circle, gives it a glow and fills it from
// white at the base to the edge colour at the tips.
void DrawFlash(cairo_t* cr, FlashStyle f) {
    const Rgba edge = FlashColor(f);
    const Rgba mid = f == FlashStyle::Fire ? Rgba::Hex(0xFFE15A) : edge.Lighter(0.5);
    // A burst pointing mostly upwards, its base at the bottom of the part (the muzzle).
    std::vector<Point> pts;
    // Keep this odd. The middle point has index i == tips and counts as a tip only when that index
    // is odd; an even number would put a notch in the middle and lose the extra 0.03 of length.
    const int tips = 9;
    for (int i = 0; i <= tips * 2; ++i) {
        // The angle runs from pi to 2 pi, which with y pointing down goes from the left over the
        // top to the right. The loop makes 19 points for 9 tips, so it starts and ends on a short
        // point at the base.
        const double a = M_PI + M_PI * i / (tips * 2);
        const bool tip = i % 2 == 1;
        const double up = std::sin(a - M_PI);  // 0 at the sides, 1 straight up
        const double r = tip ? 0.1 + 0.1 * up + (i == tips ? 0.03 : 0) : 0.06 + 0.03 * up;
        // The factors 1.1 and 1.6 stretch the fan upwards. The middle tip has r = 0.1 + 0.1 + 0.03
        // = 0.23, so it reaches y = 0.18 - 0.368 = -0.188, inside the part's upper edge at -0.22.
        pts.emplace_back(std::cos(a) * r * 1.1, 0.18 + std::sin(a) * r * 1.6);
    }
    PathFn burst = [pts](cairo_t* k) { path::RoundPolygon(k, pts, 0.01); };
    Shadow(cr, burst, 0, 0, 10, edge.WithAlpha(0.8));
    cairo_new_path(cr);
    burst(cr);
    SetRadial(cr, 0, 0.16, 0, 0, 0.1, 0.3, {{0.0, Rgba{1, 1, 1, 1}}, {0.35, mid}, {1.0, edge}});
    cairo_fill(cr);
    Fill(
        cr, [](cairo_t* k) { path::Ellipse(k, 0, 0.14, 0.05, 0.08); }, Rgba{1, 1, 1, 0.9});
}

// Goes from back to front, arm, cup, lens, so that the cup hides the top of the arm and the lens
// sits on the cup. One picture serves both sides, since BuildCannon mirrors it for the right.
void DrawLaserArm(cairo_t* cr, const CannonLook& look) {
    // The emitter lens sits at (0, −0.14) of the part; the arm reaches down and to the right, to the body.
    PathFn arm = [](cairo_t* k) {
        path::RoundPolygon(
            k, {{-0.035, -0.08}, {0.035, -0.08}, {0.05, 0.12}, {0.09, 0.16}, {0.06, 0.2}, {-0.04, 0.16}},
            0.02);
    };
    cairo_new_path(cr);
    arm(cr);
    SetCylinder(cr, -0.05, 0.09, look.Barrel);
    cairo_fill(cr);
    Stroke(cr, arm, style::INK, LINE * 0.9);
    PathFn cup = [](cairo_t* k) { path::RoundRect(k, -0.065, -0.14, 0.13, 0.08, 0.03); };
    cairo_new_path(cr);
    cup(cr);
    SetCylinder(cr, -0.065, 0.065, look.Body.Darker(0.1));
    cairo_fill(cr);
    Stroke(cr, cup, style::INK, LINE * 0.9);
    PathFn lens = [](cairo_t* k) { path::Circle(k, 0, -0.14, 0.042); };
    Shadow(cr, lens, 0, 0, 8, look.Accent);
    cairo_new_path(cr);
    lens(cr);
    SetRadial(cr, -0.01, -0.15, 0, 0, -0.14, 0.042, {{0.0, Rgba{1, 1, 1, 1}}, {1.0, look.Accent}});
    cairo_fill(cr);
    Stroke(cr, lens, style::INK, LINE * 0.7);
}

// The nose colour follows the body style, so the two rocket cannons differ: cannon 9 has a box
// body and red noses, cannon 10 a dome and blue ones.
void DrawPod(cairo_t* cr, const CannonLook& look) {
    // Two rockets ready in a launcher box: white bodies, coloured nose cones.
    const Rgba nose = look.Body_ == BodyStyle::Dome ? Rgba::Hex(0x3C8DDA) : style::RED;
    for (int i = -1; i <= 1; i += 2) {
        const double x = i * 0.052;
        PathFn tube = [x](cairo_t* k) { path::RoundRect(k, x - 0.038, -0.15, 0.076, 0.1, 0.01); };
        cairo_new_path(cr);
        tube(cr);
        SetCylinder(cr, x - 0.038, x + 0.038, Rgba::Hex(0xF4F4FA));
        cairo_fill(cr);
        Stroke(cr, tube, style::INK, LINE * 0.8);
        PathFn cone = [x](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, x - 0.04, -0.14);
            // The tip at -0.215 is repeated as 0.215 in the rocket emitter height in BuildCannon;
            // change both together.
            cairo_curve_to(k, x - 0.04, -0.18, x - 0.015, -0.21, x, -0.215);
            cairo_curve_to(k, x + 0.015, -0.21, x + 0.04, -0.18, x + 0.04, -0.14);
            cairo_close_path(k);
        };
        cairo_new_path(cr);
        cone(cr);
        SetCylinder(cr, x - 0.04, x + 0.04, nose);
        cairo_fill(cr);
        Stroke(cr, cone, style::INK, LINE * 0.8);
    }
    // The box starts at -0.09 while the rocket tubes reach down to -0.05, so painting it after
    // them hides their lower ends and they seem to stand inside it.
    PathFn box = [](cairo_t* k) { path::RoundRect(k, -0.11, -0.09, 0.22, 0.29, 0.05); };
    Sticker(cr, box, StickerStyle{look.Body.Darker(0.1), style::INK, 0, 0.3, 0.25, 0.3});
    cairo_save(cr);
    cairo_new_path(cr);
    box(cr);
    cairo_clip(cr);
    // Hazard stripes along the bottom of the box.
    for (double x = -0.16; x < 0.16; x += 0.06) {
        // A stripe is 0.03 wide with an equal gap, and leans 0.04 to the right on its way up. The
        // loop starts at -0.16, left of the box's edge at -0.11, because the top of that first
        // stripe spans -0.12 to -0.09 and so still shows in the box.
        cairo_new_path(cr);
        cairo_move_to(cr, x, 0.2);
        cairo_line_to(cr, x + 0.03, 0.2);
        cairo_line_to(cr, x + 0.07, 0.12);
        cairo_line_to(cr, x + 0.04, 0.12);
        cairo_close_path(cr);
        SetColor(cr, look.Accent);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (int i = -1; i <= 1; i += 2) {
        Fill(
            cr, [i](cairo_t* k) { path::Circle(k, i * 0.052, 0.02, 0.022); }, look.Body.Darker(0.45));
    }
    Stroke(cr, box, style::INK, LINE);
}

void DrawShadow(cairo_t* cr) {
    cairo_new_path(cr);
    path::Ellipse(cr, 0, 0, 0.48, 0.06);
    // The gradient is a circle of radius 0.48 under an ellipse just 0.06 high, so the shadow fades
    // along its length and hardly at all across it.
    SetRadial(cr, 0, 0, 0, 0, 0, 0.48, {{0.0, Rgba{0, 0, 0, 0.3}}, {1.0, Rgba{0, 0, 0, 0.0}}});
    cairo_fill(cr);
}

// ---- the skeleton ----

void BuildCannon(ArtBook& book, int id, const std::vector<Part>& flashes, const Part& shadow) {
    // The id must be 0 to 10; it isn't checked. The work goes in a fixed order: paint the parts,
    // place bones, add slots, key the animations, fill the metadata, and finally paint the icon,
    // which needs all the earlier results.
    const CannonLook& look = LOOKS[id];
    const std::string p = "Images/Canon/c" + std::to_string(id) + "_";
    const std::string atlas = CannonAtlas(id);
    const Part body =
        AddPart(book, atlas, p + "body", 0.88, 0.56, PPU, [&](cairo_t* cr) { DrawBody(cr, look); });
    const double bw = look.BarrelW, bh = look.BarrelH;
    // The width leaves room for the widest ring and its outline: for a barrel of 0.25 the canvas
    // is 0.3975 and the ring with its line takes about 0.351. The added 0.04 must be the same in
    // the part's height and in the call to DrawBarrel, or the muzzle moves off the flash bone.
    const Part barrel = AddPart(book, atlas, p + "barrel", bw * 1.35 + 0.06, bh + 0.04, PPU,
                                [&](cairo_t* cr) { DrawBarrel(cr, look, bw, bh + 0.04); });
    const Part wheel =
        AddPart(book, atlas, p + "wheel", 0.36, 0.36, PPU, [&](cairo_t* cr) { DrawWheel(cr, look); });

    SkeletonBuilder sk("canon_" + std::to_string(id));
    sk.Bone("root", "", 0, 0);
    // Skeleton space has y pointing up, the opposite of the painters. Barrels, flash and add-ons
    // are children of this bone, so the squash keyed on it in both animations carries them along.
    sk.Bone("body", "root", 0, BODY_Y);
    // Where each barrel stands on the body: side barrels of a trident stand lower and splay outwards.
    struct Mount {
        std::string Bone;
        // Drop is how far the mount lies below BARREL_Y. Tilt is in degrees and positive leans to
        // the left, so the left barrel has 8 and the right one -8 to splay apart.
        double X, Drop, Tilt;
    };
    std::vector<Mount> mounts;
    // The centre barrel comes first and has an X of exactly 0. The drawing order and the muzzle
    // list below rely on this.
    if (look.Barrels == 1) mounts = {{"barrel", 0, 0, 0}};
    if (look.Barrels == 2) mounts = {{"barrel", -0.13, 0, 0}, {"barrel_2", 0.13, 0, 0}};
    if (look.Barrels == 3)
        mounts = {{"barrel", 0, 0, 0}, {"barrel_2", -0.19, 0.08, 8}, {"barrel_3", 0.19, 0.08, -8}};
    std::vector<std::string> barrels;
    // The names keep the order of the mounts, and their index later decides both which barrel is
    // drawn in front and when each one kicks.
    for (const Mount& m : mounts) {
        barrels.push_back(m.Bone);
        sk.Bone(m.Bone, "body", m.X, BARREL_Y - m.Drop, m.Tilt);
    }
    const double muzzleY = BODY_Y + BARREL_Y + bh;
    // The flash hangs from the body and not from a barrel, so it stays at the muzzle line while
    // the barrels recoil. There is one flash for the whole cannon, whatever the number of barrels.
    sk.Bone("flash", "body", 0, BARREL_Y + bh);
    // The wheels hang from the root, so the body's squash neither deforms them nor lifts them off
    // the ground.
    sk.Bone("wheel_l", "root", -0.29, 0.16);
    sk.Bone("wheel_r", "root", 0.29, 0.16);
    if (look.Extra == Addon::Laser) {
        sk.Bone("laser_l", "body", -LASER_X, LASER_Y);
        sk.Bone("laser_r", "body", LASER_X, LASER_Y);
    }
    if (look.Extra == Addon::Rockets) {
        sk.Bone("rocket_l", "body", -0.34, POD_Y);
        sk.Bone("rocket_r", "body", 0.34, POD_Y);
    }

    // Slots are drawn in the order they are added: shadow, laser arms, barrels, body, pods,
    // wheels, flash. Moving a Slot call changes what covers what.
    sk.Slot("shadow", "root", "shadow");
    sk.Attachment("shadow", "shadow", shadow.Sprite, 0, 0.02, shadow.W, shadow.H);
    Part pod, arm;
    if (look.Extra == Addon::Laser) {
        arm = AddPart(book, atlas, p + "hand", 0.22, 0.44, PPU, [&](cairo_t* cr) { DrawLaserArm(cr, look); });
        for (const char* side : {"laser_l", "laser_r"}) {
            // The bone is the emitter lens; the arm hangs below it and leans in towards the body (the picture
            // leans right, so the right arm is mirrored).
            sk.Slot(side, side, "hand");
            // The painter put the lens 0.14 above the part's centre, so lowering the part by 0.14
            // brings the lens onto the bone and the arm swings around it. Character 6 of "laser_l"
            // is the side letter, which picks the mirroring.
            sk.Attachment(side, "hand", arm.Sprite, 0, -0.14, arm.W, arm.H, 0, side[6] == 'l' ? 1.0 : -1.0);
        }
    }
    // Side barrels first so the centre one overlaps them.
    for (size_t i = barrels.size(); i-- > 0;) {
        // The loop condition compares and then decrements, so a trident visits 2, 1, 0 and the
        // unsigned index is not used after it wraps.
        sk.Slot(barrels[i], barrels[i], "barrel");
        // Raising the centre by half the height puts the bone at the barrel's base, so a tilted
        // barrel turns about its foot.
        sk.Attachment(barrels[i], "barrel", barrel.Sprite, 0, bh / 2, barrel.W, barrel.H);
    }
    // The body comes after the barrels to hide their bases. Its top lies 0.40 to 0.44 above the
    // body bone depending on the style, while the barrels start at 0.34 or lower.
    sk.Slot("body", "body", "body");
    sk.Attachment("body", "body", body.Sprite, 0, 0.2, body.W, body.H);
    if (look.Extra == Addon::Rockets) {
        // Launch pods sit on the shoulders, in front of the body.
        pod = AddPart(book, atlas, p + "pod", 0.26, 0.44, PPU, [&](cairo_t* cr) { DrawPod(cr, look); });
        for (const char* side : {"rocket_l", "rocket_r"}) {
            sk.Slot(side, side, "pod");
            sk.Attachment(side, "pod", pod.Sprite, 0, 0.06, pod.W, pod.H);
        }
    }
    // The slot names differ from the bone names in their capitals. The "wheelSlots" metadata lists
    // the slot names, so these two spellings have to agree.
    sk.Slot("Wheel_L", "wheel_l", "wheel");
    sk.Attachment("Wheel_L", "wheel", wheel.Sprite, 0, 0, wheel.W, wheel.H);
    sk.Slot("Wheel_R", "wheel_r", "wheel");
    sk.Attachment("Wheel_R", "wheel", wheel.Sprite, 0, 0, wheel.W, wheel.H);
    const Part& flash = flashes[static_cast<size_t>(look.Flash)];
    // The slot starts empty, so no flash shows until fire_01 attaches one.
    sk.Slot("flash", "flash", std::nullopt);
    // The part's lower edge goes 0.06 below the muzzle, which sinks the base of the burst slightly
    // into the barrel. Twin barrels have no middle barrel, so their flash is widened by 1.4 to
    // reach over both.
    sk.Attachment("flash", "flash", flash.Sprite, 0, flash.H / 2 - 0.06,
                  flash.W * (look.Barrels == 2 ? 1.4 : 1.0), flash.H);

    // idle: a slow breath; the flash is hidden. Wheels are never keyed: the game turns them.
    auto idle = sk.Anim("idle", 1.6);
    // The last key repeats the first, here and in the tracks below, so the loop closes without a
    // jump.
    idle.Scale("body", 0, 1, 1).Scale("body", 0.8, 1.025, 0.97).Scale("body", 1.6, 1, 1);
    for (size_t i = 0; i < barrels.size(); ++i) {
        idle.Translate(barrels[i], 0, 0, 0)
            .Translate(barrels[i], 0.8, 0, 0.015)
            .Translate(barrels[i], 1.6, 0, 0);
    }
    // Clears a flash that may still be attached if the cannon leaves fire_01 in the middle of a
    // shot.
    idle.Attach("flash", 0, std::nullopt);
    if (look.Extra == Addon::Laser) {
        idle.Rotate("laser_l", 0, 0).Rotate("laser_l", 0.8, 4).Rotate("laser_l", 1.6, 0);
        idle.Rotate("laser_r", 0, 0).Rotate("laser_r", 0.8, -4).Rotate("laser_r", 1.6, 0);
    }
    if (look.Extra == Addon::Rockets) {
        idle.Translate("rocket_l", 0, 0, 0)
            .Translate("rocket_l", 0.8, 0, 0.02)
            .Translate("rocket_l", 1.6, 0, 0);
        // The right pod starts raised and sinks while the left one rises, so the two bob in
        // opposite phase.
        idle.Translate("rocket_r", 0, 0, 0.02)
            .Translate("rocket_r", 0.8, 0, 0)
            .Translate("rocket_r", 1.6, 0, 0.02);
    }

    // fire_01: a quick recoil of the barrels with a muzzle flash; loops while the player holds the fire.
    const double T = 0.12;
    auto fire = sk.Anim("fire_01", T);
    // The deepest squash at 0.03 falls together with the first barrel's full recoil.
    fire.Scale("body", 0, 1, 1).Scale("body", 0.03, 1.035, 0.955).Scale("body", T, 1, 1);
    for (size_t i = 0; i < barrels.size(); ++i) {
        // Several barrels kick in turn.
        const double offset = T * static_cast<double>(i) / static_cast<double>(barrels.size());
        // Twins have offsets 0 and 0.06, a trident 0, 0.04 and 0.08. A later barrel starts at
        // -0.02, where it also ends, as if still returning from its kick in the previous round;
        // this keeps the loop continuous. The second twin goes -0.02 at 0, 0 at 0.06, -0.07 at
        // 0.09 and -0.02 at 0.12.
        fire.Translate(barrels[i], 0, 0, offset > 0 ? -0.02 : 0);
        // The first barrel already has its rest key at time 0, so this test avoids a second key at
        // the same time.
        if (offset > 0) fire.Translate(barrels[i], offset, 0, 0);
        // The kick peaks 0.03 after the offset. With three barrels the latest peak is at 0.11, so
        // the clamp to T comes into play only with more barrels than that.
        fire.Translate(barrels[i], std::min(offset + 0.03, T), 0, -0.07)
            .Translate(barrels[i], T, 0, offset > 0 ? -0.02 : 0);
    }
    fire.Attach("flash", 0, std::string("flash"));
    // The flash holds full strength, then drops out quickly: a long half-faded flash reads as a grey smudge
    // over dark skies.
    fire.Color("flash", 0, "FFFFFFFF")
        .Color("flash", 0.05, "FFFFFFFF")
        .Color("flash", 0.075, "FFFFFF00")
        .Color("flash", T, "FFFFFF00");
    // The scale ends at 0.9 and restarts at 0.7, but the flash is fully transparent from 0.075 on,
    // so the jump can't be seen.
    fire.Scale("flash", 0, 0.7, 0.7).Scale("flash", 0.05, 1.15, 1.2).Scale("flash", T, 0.9, 0.9);
    fire.Rotate("flash", 0, -6).Rotate("flash", 0.06, 6).Rotate("flash", T, -6);
    if (look.Extra == Addon::Laser) {
        // Keys at zero hold the laser arms straight while firing, in place of the sway they have
        // in idle.
        fire.Rotate("laser_l", 0, 0).Rotate("laser_r", 0, 0);
    }
    if (look.Extra == Addon::Rockets) {
        fire.Translate("rocket_l", 0, 0, 0)
            .Translate("rocket_l", 0.06, 0, -0.015)
            .Translate("rocket_l", T, 0, 0);
        fire.Translate("rocket_r", 0, 0, -0.015)
            .Translate("rocket_r", 0.06, 0, 0)
            .Translate("rocket_r", T, 0, -0.015);
    }

    Json& meta = sk.Meta();
    meta["name"] = look.Name;
    meta["collider"] = {{"x", 0}, {"y", 0.45}, {"w", 1.0}, {"h", 0.9}};
    // The first muzzle is the volley emitter (between the barrels); the barrel tips follow for effects.
    meta["muzzles"] = Json::array({Json::array({0, Round4(muzzleY)})});
    // A single barrel adds nothing here and has one muzzle. Twins add both tips after the emitter
    // between them, and a trident adds its two side tips, so both end up with three entries.
    for (const Mount& m : mounts) {
        if (m.X == 0.0) continue;  // the centre barrel's tip is the emitter itself
        const double a = m.Tilt * M_PI / 180.0;
        // The tip is the mount moved along the tilted barrel. For the trident's left barrel, with
        // height 0.5 and tilt 8, x is -0.19 - 0.0696 = -0.2596 and y is 0.1 + 0.34 - 0.08 + 0.4951
        // = 0.8551, lower than the centre muzzle at 0.94.
        meta["muzzles"].push_back(Json::array(
            {Round4(m.X - std::sin(a) * bh), Round4(BODY_Y + BARREL_Y - m.Drop + std::cos(a) * bh)}));
    }
    meta["addon"] = look.Extra == Addon::Laser ? "laser" : look.Extra == Addon::Rockets ? "rockets" : "none";
    meta["idle"] = "idle";
    meta["fire"] = "fire_01";
    meta["wheelSlots"] = {"Wheel_L", "Wheel_R"};
    if (look.Extra == Addon::Laser) {
        meta["laserSlots"] = {"laser_l", "laser_r"};
        // The lens sits on the bone itself, so the emitter needs no further offset: 0.1 + 0.48 =
        // 0.58 above the root.
        meta["laserEmitters"] = Json::array({Json::array({-LASER_X, Round4(BODY_Y + LASER_Y)}),
                                             Json::array({LASER_X, Round4(BODY_Y + LASER_Y)})});
    }
    if (look.Extra == Addon::Rockets) {
        // The pods' noses: bone height + attachment offset + the nose tip 0.215 above the part's centre.
        const double y = Round4(BODY_Y + POD_Y + 0.06 + 0.215);
        // The height comes to 0.1 + 0.3 + 0.06 + 0.215 = 0.675. The 0.34 repeats the x of the
        // rocket bones and has to follow them if they move.
        meta["rocketEmitters"] = Json::array({Json::array({-0.34, y}), Json::array({0.34, y})});
    }
    book.AddSkeleton(sk);

    // A still picture of the whole cannon for the UI (a cannon day of the daily reward, lists).
    const PixelLookup lookup = [&book](const std::string& path) -> std::optional<SpritePixels> {
        // Each part is looked up by its path among the sprites already in the book and handed over
        // as a whole image starting at (0, 0). This is why the icon comes after all AddPart calls
        // for the cannon.
        const Sprite* s = book.Find(path);
        if (!s) return std::nullopt;
        return SpritePixels{s->Image->Surface(), 0, 0, s->Image->Width(), s->Image->Height()};
    };
    book.Add(ICON_ATLAS, Paint(p + "icon", 200, 200, 100.0, [&](Canvas& c) {
                 PaintSkeleton(c.Cr(), sk.Document(), lookup, 100, 188, 165);
             }));
}

}  // namespace

// Paints the flashes and the shadow once and passes them to each cannon, so that the eleven
// skeletons refer to the same sprites instead of carrying copies.
void BakeCannons(ArtBook& book) {
    std::vector<Part> flashes;
    // Listed in the order of FlashStyle, since the loop below uses one number for both the name
    // and the style.
    const char* names[] = {"flash_fire", "flash_laser_pink", "flash_laser_teal", "flash_ice"};
    for (int f = 0; f < 4; ++f) {
        flashes.push_back(AddPart(book, ATLAS, std::string("Images/Canon/") + names[f], 0.44, 0.44, PPU,
                                  [f](cairo_t* cr) { DrawFlash(cr, static_cast<FlashStyle>(f)); }));
    }
    const Part shadow = AddPart(book, ATLAS, "Images/Canon/shadow", 1.0, 0.14, PPU, DrawShadow);
    for (int id = 0; id < 11; ++id) BuildCannon(book, id, flashes, shadow);
}

}  // namespace qv::bake
