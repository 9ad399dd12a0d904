// The two bosses, about 3 units wide, origin at their centre. boss_0 ("Grumble", a winged horned blob) and
// boss_1 ("Cyclops", a one-eyed saucer with the eye slot "m2_eye" and an eye-glow sprite). Both have the
// animations "idle" (looped), "fire", "hit" and "die" (once; the last frame holds a knocked-out pose).

#include <cmath>
#include <string>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Parts.h"
#include "tools/bake/art/Style.h"

namespace qv::bake {

namespace {

// Draws the parts of two bosses as vector sprites, then joins them into animated skeletons. For
// each boss a Build function hands its drawing functions to AddPart, places the returned sprites
// on bones and slots, adds the animations and metadata, and passes the finished builder to the
// book. The drawings use cairo's y-down axis while bone positions have y up, so a point drawn at y
// = -0.12 sits 0.12 above its attachment point. Rotate, Translate and Scale name bones, whereas
// Attach and Color name slots; some names serve as both. Slots are added from back to front.
constexpr const char* ATLAS = "bosses";
constexpr double PPU = 150.0;
// Base outline width in the same units as the shapes. Smaller parts take a fraction of it, for
// example 0.035 * 0.8 = 0.028 round the eye, so that their outlines don't look heavy; fine details
// such as ridges and seams give their own widths.
constexpr double LINE = 0.035;

// ---- boss_0: Grumble ----

const Rgba PURPLE_BODY = Rgba::Hex(0x8B5CF6);
// Doubles as the dark end of the body gradient, the root of the wing and, darkened further, the
// brow and wing bones, so a change here shifts the shading of several parts together.
const Rgba PURPLE_DEEP = Rgba::Hex(0x5B34B8);
const Rgba HORN = Rgba::Hex(0xFFE3B8);

// Paints from back to front: shadow, shaded fill, belly, spots, gloss, and the ink outline last so
// that nothing painted inside the body covers it.
void GrumbleBody(cairo_t* cr) {
    // The right half runs down from the top and the left half mirrors it with negated x, so a
    // changed control point needs the same change on the other side. The widest points at x =
    // ±0.88 are also what the collider width of 1.76 in BuildGrumble matches.
    PathFn blob = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, 0, -0.78);
        cairo_curve_to(k, 0.55, -0.78, 0.88, -0.45, 0.88, 0.02);
        cairo_curve_to(k, 0.88, 0.5, 0.5, 0.74, 0, 0.74);
        cairo_curve_to(k, -0.5, 0.74, -0.88, 0.5, -0.88, 0.02);
        cairo_curve_to(k, -0.88, -0.45, -0.55, -0.78, 0, -0.78);
        cairo_close_path(k);
    };
    Shadow(cr, blob, 0, 6, 10, style::SHADOW);
    // The blob function only starts a new sub-path, so any path still pending must be dropped
    // first or cairo_fill would paint it too. Filling also clears the current path, which is why
    // the shape is kept as a function and traced again for each later step.
    cairo_new_path(cr);
    blob(cr);
    // The small inner circle sits up and to the left of the centre, which puts the highlight
    // there. The outer radius of 0.95 reaches past the body's 0.88, so the gradient covers the
    // whole width.
    SetRadial(cr, -0.25, -0.35, 0.05, 0, 0, 0.95,
              {{0.0, PURPLE_BODY.Lighter(0.35)}, {0.6, PURPLE_BODY}, {1.0, PURPLE_DEEP}});
    cairo_fill(cr);
    PathFn belly = [](cairo_t* k) { path::Ellipse(k, 0, 0.3, 0.52, 0.38); };
    Fill(cr, belly, Rgba::Hex(0xC9B2FF));
    Stroke(cr, belly, PURPLE_DEEP.WithAlpha(0.6), 0.02);
    // Each row is x, y and radius. The spots are not clipped to the body, so a new one has to lie
    // inside the outline by its own numbers.
    const double spots[][3] = {
        {-0.62, -0.2, 0.07}, {-0.5, -0.5, 0.05}, {0.64, -0.15, 0.06}, {0.55, -0.48, 0.08}, {0.7, 0.2, 0.05}};
    for (const auto& s : spots) {
        Fill(
            cr, [&](cairo_t* k) { path::Circle(k, s[0], s[1], s[2]); }, PURPLE_DEEP.WithAlpha(0.55));
    }
    Gloss(cr, blob, 0.35, 0.4);
    Stroke(cr, blob, style::INK, LINE);
}

// The horn curves towards positive x, with its base at y = 0.2 and its tip at y = -0.2. This is
// the right-hand form; BuildGrumble mirrors it for the left.
void GrumbleHorn(cairo_t* cr) {
    PathFn horn = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -0.1, 0.2);
        cairo_curve_to(k, -0.14, 0.0, -0.08, -0.14, 0.06, -0.2);
        cairo_curve_to(k, 0.02, -0.08, 0.06, 0.06, 0.12, 0.2);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    horn(cr);
    SetLinear(cr, -0.12, 0, 0.12, 0, {{0.0, HORN.Lighter(0.4)}, {1.0, HORN.Darker(0.2)}});
    cairo_fill(cr);
    // Three ridges, each 0.03 lower at its left end than at its right, suggest rings round a
    // curved horn. They go on before the outline so that the ink stays on top.
    for (double y : {0.1, 0.02, -0.06}) {
        Stroke(
            cr,
            [y](cairo_t* k) {
                cairo_move_to(k, -0.11, y + 0.03);
                cairo_line_to(k, 0.08, y);
            },
            HORN.Darker(0.35), 0.015);
    }
    Stroke(cr, horn, style::INK, LINE * 0.8);
}

void GrumbleWing(cairo_t* cr) {
    // Drawn for the right side: the root at the left edge, the tips spreading to the right and up.
    PathFn wing = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -0.46, 0.05);
        cairo_curve_to(k, -0.2, -0.35, 0.2, -0.42, 0.48, -0.3);
        cairo_curve_to(k, 0.4, -0.15, 0.42, -0.05, 0.46, 0.05);
        cairo_curve_to(k, 0.34, 0.0, 0.26, 0.05, 0.22, 0.18);
        cairo_curve_to(k, 0.12, 0.1, 0.02, 0.12, -0.02, 0.25);
        cairo_curve_to(k, -0.12, 0.16, -0.26, 0.18, -0.3, 0.28);
        cairo_curve_to(k, -0.36, 0.18, -0.42, 0.12, -0.46, 0.05);
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    wing(cr);
    SetLinear(cr, -0.46, 0, 0.48, 0, {{0.0, PURPLE_DEEP}, {1.0, Rgba::Hex(0xA77BFF)}});
    cairo_fill(cr);
    // The wing bones fan out from one point near the root. The last three targets are corners of
    // the scalloped edge above and the first lies 0.02 inside the upper tip, so moving those
    // corners means moving these points as well.
    for (const auto& tip : {Point{0.46, -0.3}, Point{0.46, 0.05}, Point{0.22, 0.18}, Point{-0.02, 0.25}}) {
        Stroke(
            cr,
            [tip](cairo_t* k) {
                cairo_move_to(k, -0.44, 0.04);
                cairo_line_to(k, tip.first, tip.second);
            },
            PURPLE_DEEP.Darker(0.3), 0.025);
    }
    Stroke(cr, wing, style::INK, LINE * 0.9);
}

// Both variants share the white, the outline and the brow, and differ in what lies inside the
// white. That keeps the eye in place when an animation swaps one sprite for the other.
void GrumbleEye(cairo_t* cr, bool dead) {
    PathFn white = [](cairo_t* k) { path::Ellipse(k, 0, 0.02, 0.15, 0.17); };
    Fill(cr, white, style::WHITE);
    if (dead) {
        // The sign flips the slope, giving the two strokes of an X. With s = 1 the line runs from
        // y = -0.04 to 0.08 and with s = -1 from 0.08 to -0.04, so they cross at y = 0.02, the
        // centre of the white.
        for (int s : {-1, 1}) {
            Stroke(
                cr,
                [s](cairo_t* k) {
                    cairo_move_to(k, -0.07, -0.06 * s + 0.02);
                    cairo_line_to(k, 0.07, 0.06 * s + 0.02);
                },
                style::INK, 0.04);
        }
    } else {
        Fill(
            cr, [](cairo_t* k) { path::Circle(k, 0.03, 0.05, 0.08); }, style::INK);
        Fill(
            cr, [](cairo_t* k) { path::Circle(k, 0.05, 0.02, 0.028); }, style::WHITE);
    }
    Stroke(cr, white, style::INK, LINE * 0.8);
    // An angry brow over the eye, lower at the inner side (the part is drawn for the right eye).
    PathFn brow = [](cairo_t* k) {
        path::RoundPolygon(k, {{-0.18, -0.12}, {0.16, -0.22}, {0.18, -0.16}, {-0.16, -0.05}}, 0.03);
    };
    Fill(cr, brow, PURPLE_DEEP.Darker(0.3));
    Stroke(cr, brow, style::INK, LINE * 0.6);
}

void GrumbleMouth(cairo_t* cr, bool open) {
    // This is the height of the two lower control points, not of the lip itself. A cubic curve
    // reaches a quarter of its end height plus three quarters of its control height at the middle:
    // open gives 0.25 * -0.06 + 0.75 * 0.22 = 0.15, closed gives 0.06.
    const double h = open ? 0.22 : 0.1;
    PathFn mouth = [h](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -0.3, -0.06);
        cairo_curve_to(k, -0.1, -0.02, 0.1, -0.02, 0.3, -0.06);
        cairo_curve_to(k, 0.26, h, -0.26, h, -0.3, -0.06);
        cairo_close_path(k);
    };
    Fill(cr, mouth, Rgba::Hex(0x3A1240));
    // The clip holds the tongue and fangs inside the lips. The tongue spans y = 0.11 to 0.29 but
    // the open lip ends at 0.15, so just its top shows, and the fang tips at 0.07 would poke out
    // of the closed mouth.
    cairo_save(cr);
    cairo_new_path(cr);
    mouth(cr);
    cairo_clip(cr);
    if (open)
        Fill(
            cr, [](cairo_t* k) { path::Ellipse(k, 0.02, 0.2, 0.15, 0.09); }, Rgba::Hex(0xFF6F91));
    // Two fangs from the top lip, one small tooth at the bottom.
    for (double x : {-0.14, 0.14}) {
        PathFn fang = [x](cairo_t* k) {
            path::RoundPolygon(k, {{x - 0.05, -0.06}, {x + 0.05, -0.06}, {x, 0.07}}, 0.01);
        };
        Fill(cr, fang, style::WHITE);
        Stroke(cr, fang, style::INK, 0.012);
    }
    // Restoring removes the clip before the outline is stroked. With the clip still active the
    // outer half of that line would be cut away.
    cairo_restore(cr);
    Stroke(cr, mouth, style::INK, LINE * 0.8);
}

// Bakes the sprites first, because the attachments need each part's sprite name and size, then
// sets up bones, slots, animations and metadata in that order before handing the skeleton over.
void BuildGrumble(ArtBook& book) {
    const std::string p = "Images/Boss/b0_";
    const Part body = AddPart(book, ATLAS, p + "body", 1.9, 1.7, PPU, GrumbleBody);
    const Part horn = AddPart(book, ATLAS, p + "horn", 0.32, 0.46, PPU, GrumbleHorn);
    const Part wing = AddPart(book, ATLAS, p + "wing", 1.02, 0.64, PPU, GrumbleWing);
    const Part eye =
        AddPart(book, ATLAS, p + "eye", 0.42, 0.46, PPU, [](cairo_t* cr) { GrumbleEye(cr, false); });
    const Part eyeX =
        AddPart(book, ATLAS, p + "eye_dead", 0.42, 0.46, PPU, [](cairo_t* cr) { GrumbleEye(cr, true); });
    const Part mouth =
        AddPart(book, ATLAS, p + "mouth", 0.7, 0.36, PPU, [](cairo_t* cr) { GrumbleMouth(cr, false); });
    const Part mouthOpen =
        AddPart(book, ATLAS, p + "mouth_open", 0.7, 0.36, PPU, [](cairo_t* cr) { GrumbleMouth(cr, true); });

    SkeletonBuilder sk("boss_0");
    sk.Bone("root", "", 0, 0);
    // The wings, horns, eyes and mouth all hang from this bone, so one key on it moves, turns or
    // squashes the whole figure.
    sk.Bone("body", "root", 0, 0);
    sk.Bone("wing_l", "body", -0.72, 0.2);
    sk.Bone("wing_r", "body", 0.72, 0.2);
    // The opposite angles lean the horns outwards: a positive turn tips the left one to the left,
    // a negative one tips the right one to the right.
    sk.Bone("horn_l", "body", -0.4, 0.66, 16);
    sk.Bone("horn_r", "body", 0.4, 0.66, -16);
    sk.Bone("eye_l", "body", -0.24, 0.2);
    sk.Bone("eye_r", "body", 0.24, 0.2);
    sk.Bone("mouth", "body", 0, -0.18);
    // The wings and then the horns get their slots before the body, so the body covers their
    // roots. The bones at x = ±0.72 lie inside the body's half width of 0.88 for the same reason.
    for (const char* side : {"wing_l", "wing_r"}) {
        // Index 5 is the last letter of "wing_l" or "wing_r". It has to change if the names get a
        // different length; the shorter eye names below use index 4.
        const bool left = side[5] == 'l';
        sk.Slot(side, side, "wing");
        // The offset puts the wing's root on its bone so that it flaps from the shoulder: the root
        // is drawn at x = -0.46, and 0.44 - 0.46 leaves it 0.02 from the bone. The final -1
        // mirrors the one sprite for the left side, which is why the offset changes sign too.
        sk.Attachment(side, "wing", wing.Sprite, left ? -0.44 : 0.44, 0.08, wing.W, wing.H, 0, left ? -1 : 1);
    }
    for (const char* side : {"horn_l", "horn_r"}) {
        const bool left = side[5] == 'l';
        sk.Slot(side, side, "horn");
        sk.Attachment(side, "horn", horn.Sprite, 0, 0.16, horn.W, horn.H, 0, left ? -1 : 1);
    }
    sk.Slot("body", "body", "body");
    sk.Attachment("body", "body", body.Sprite, 0, 0, body.W, body.H);
    for (const char* side : {"eye_l", "eye_r"}) {
        const bool left = side[4] == 'l';
        sk.Slot(side, side, "eye");
        // The living and dead eyes share one slot, so an Attach key swaps them in place. Mirroring
        // the left eye also turns its brow, keeping the low end towards the middle of the face.
        sk.Attachment(side, "eye", eye.Sprite, 0, 0, eye.W, eye.H, 0, left ? -1 : 1);
        sk.Attachment(side, "eye_dead", eyeX.Sprite, 0, 0, eyeX.W, eyeX.H, 0, left ? -1 : 1);
    }
    sk.Slot("mouth", "mouth", "mouth");
    sk.Attachment("mouth", "mouth", mouth.Sprite, 0, 0, mouth.W, mouth.H);
    sk.Attachment("mouth", "mouth_open", mouthOpen.Sprite, 0, -0.04, mouthOpen.W, mouthOpen.H);

    // The first and last keys of each moving bone are equal, so the loop has no jump. The wings
    // beat twice in 1.2 seconds while the body rises and sinks once.
    auto idle = sk.Anim("idle", 1.2);
    // The left wing lifts with a negative angle and the right wing with a positive one. The same
    // sign on both would raise one and lower the other.
    idle.Rotate("wing_l", 0, 0)
        .Rotate("wing_l", 0.3, -18)
        .Rotate("wing_l", 0.6, 0)
        .Rotate("wing_l", 0.9, -18)
        .Rotate("wing_l", 1.2, 0);
    idle.Rotate("wing_r", 0, 0)
        .Rotate("wing_r", 0.3, 18)
        .Rotate("wing_r", 0.6, 0)
        .Rotate("wing_r", 0.9, 18)
        .Rotate("wing_r", 1.2, 0);
    idle.Translate("body", 0, 0, 0).Translate("body", 0.6, 0, 0.06).Translate("body", 1.2, 0, 0);
    idle.Scale("body", 0, 1, 1).Scale("body", 0.6, 1.02, 0.98).Scale("body", 1.2, 1, 1);
    // Idle names the closed mouth, the living eyes and the untinted body at time 0, because the
    // other animations change them and "die" ends with them changed.
    idle.Attach("mouth", 0, std::string("mouth"));
    idle.Attach("eye_l", 0, std::string("eye")).Attach("eye_r", 0, std::string("eye"));
    idle.Color("body", 0, "FFFFFFFF");

    auto fire = sk.Anim("fire", 0.8);
    fire.Attach("mouth", 0, std::string("mouth_open")).Attach("mouth", 0.7, std::string("mouth"));
    // A stretch and then a squash: width and height move in opposite directions and nearly keep
    // the area, for example 1.08 * 0.92 = 0.99, so the body seems soft rather than resized.
    fire.Scale("body", 0, 1, 1)
        .Scale("body", 0.15, 0.94, 1.08)
        .Scale("body", 0.35, 1.08, 0.92)
        .Scale("body", 0.8, 1, 1);
    fire.Scale("mouth", 0, 1, 1).Scale("mouth", 0.2, 1.15, 1.3).Scale("mouth", 0.8, 1, 1);
    fire.Rotate("wing_l", 0, 0).Rotate("wing_l", 0.2, -30).Rotate("wing_l", 0.8, 0);
    fire.Rotate("wing_r", 0, 0).Rotate("wing_r", 0.2, 30).Rotate("wing_r", 0.8, 0);
    fire.Attach("eye_l", 0, std::string("eye")).Attach("eye_r", 0, std::string("eye"));

    // A short flinch that keys just the body. The squash carries the attached parts along, but the
    // tint applies to the body's own slot, so the face, horns and wings keep their colours.
    auto hit = sk.Anim("hit", 0.24);
    hit.Scale("body", 0, 1, 1).Scale("body", 0.06, 1.06, 0.94).Scale("body", 0.24, 1, 1);
    hit.Color("body", 0, "FFB3B3FF").Color("body", 0.24, "FFFFFFFF");

    auto die = sk.Anim("die", 1.9);
    die.Attach("eye_l", 0, std::string("eye_dead")).Attach("eye_r", 0, std::string("eye_dead"));
    die.Attach("mouth", 0, std::string("mouth_open"));
    // The swings shrink from 8 degrees to 5 within 0.6 seconds, then the body tips slowly to 12.
    // There is no key back to zero, so the tilted pose is where it ends.
    die.Rotate("body", 0, 0)
        .Rotate("body", 0.15, -8)
        .Rotate("body", 0.3, 8)
        .Rotate("body", 0.45, -6)
        .Rotate("body", 0.6, 5)
        .Rotate("body", 1.9, 12);
    die.Scale("body", 0, 1, 1).Scale("body", 0.2, 1.1, 0.9).Scale("body", 1.9, 0.92, 0.86);
    // These signs are the reverse of the flapping ones, so both wings droop.
    die.Rotate("wing_l", 0, 0).Rotate("wing_l", 1.9, 40).Rotate("wing_r", 0, 0).Rotate("wing_r", 1.9, -40);
    die.Color("body", 0, "FFFFFFFF")
        .Color("body", 0.1, "FF9A9AFF")
        .Color("body", 0.3, "FFFFFFFF")
        .Color("body", 1.9, "C8C0D8FF");

    // Metadata stored with the skeleton. The animation entries repeat the names given to Anim
    // above and must change with them.
    Json& meta = sk.Meta();
    meta["name"] = "Grumble";
    meta["idle"] = "idle";
    meta["fire"] = "fire";
    meta["hit"] = "hit";
    meta["die"] = "die";
    // The box spans the body, 2 * 0.88 = 1.76 wide, and leaves out the wings. The hit zone is a
    // little smaller, and Json::array keeps it a list although it holds one entry.
    meta["collider"] = {{"x", 0}, {"y", 0}, {"w", 1.76}, {"h", 1.5}};
    meta["hitZones"] = Json::array({{{"x", 0}, {"y", 0.04}, {"w", 1.5}, {"h", 1.4}, {"radius", 0.75}}});
    meta["ballPosition"] = {0, -0.55};
    // Colour channels here are fractions from 0 to 1, unlike the hex strings in the Color keys.
    // The value is close to the body's purple.
    meta["bloodColor"] = {0.62, 0.36, 0.96, 1.0};
    book.AddSkeleton(sk);
}

// ---- boss_1: Cyclops ----

const Rgba STEEL_BLUE = Rgba::Hex(0x5D7BB8);
const Rgba SAUCER = Rgba::Hex(0x9AA8C8);
const Rgba ORANGE = Rgba::Hex(0xFF8A3D);

// Draws the dome with an empty socket. Its flat lower edge at y = 0.3 needs no finish of its own,
// because the saucer's slot comes later and covers it.
void CyclopsHead(cairo_t* cr) {
    PathFn head = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, -0.7, 0.3);
        cairo_curve_to(k, -0.72, -0.3, -0.4, -0.6, 0, -0.6);
        cairo_curve_to(k, 0.4, -0.6, 0.72, -0.3, 0.7, 0.3);
        cairo_close_path(k);
    };
    Shadow(cr, head, 0, 5, 8, style::SHADOW);
    cairo_new_path(cr);
    head(cr);
    SetCylinder(cr, -0.7, 0.7, STEEL_BLUE);
    cairo_fill(cr);
    // Panel seams and rivets.
    cairo_save(cr);
    // The seams start at y = -0.7 and end at 0.4, beyond the dome's -0.6 and 0.3, so that they
    // reach its edges at both ends. The clip trims the excess.
    cairo_new_path(cr);
    head(cr);
    cairo_clip(cr);
    for (double x : {-0.45, 0.45}) {
        Stroke(
            cr,
            [x](cairo_t* k) {
                cairo_move_to(k, x, -0.7);
                cairo_curve_to(k, x * 1.2, -0.2, x * 1.1, 0.1, x, 0.4);
            },
            STEEL_BLUE.Darker(0.35), 0.02);
    }
    cairo_restore(cr);
    // Negative angles lie on the upper half because y points down. Steps of 20 from -150 to -30
    // give seven rivets, the middle one at -90 degrees, or x = 0 and y = 0.05 - 0.56 = -0.51, just
    // above the socket. The steps are whole numbers, so the double counter reaches -30 exactly.
    for (double a = -150; a <= -30; a += 20) {
        const double r = a * M_PI / 180;
        Fill(
            cr, [r](cairo_t* k) { path::Circle(k, std::cos(r) * 0.6, 0.05 + std::sin(r) * 0.56, 0.022); },
            STEEL_BLUE.Darker(0.4));
    }
    Gloss(cr, head, 0.35, 0.45);
    Stroke(cr, head, style::INK, LINE);
    // The eye socket ring; the eye itself is its own slot.
    PathFn socket = [](cairo_t* k) { path::Circle(k, 0, -0.12, 0.34); };
    cairo_new_path(cr);
    socket(cr);
    // The gradient ends are the top and bottom of the socket, -0.12 ± 0.34. They must follow if
    // the circle moves or grows.
    SetLinear(cr, 0, -0.46, 0, 0.22, {{0.0, Rgba::Hex(0x2F3A5C)}, {1.0, Rgba::Hex(0x4D5C88)}});
    cairo_fill(cr);
    Stroke(cr, socket, style::INK, LINE);
}

void CyclopsSaucer(cairo_t* cr) {
    PathFn rim = [](cairo_t* k) { path::Ellipse(k, 0, 0, 1.45, 0.26); };
    Shadow(cr, rim, 0, 6, 10, style::SHADOW);
    cairo_new_path(cr);
    rim(cr);
    // The two middle stops lie close together, at 0.45 and 0.55, which makes a quick change from
    // light to dark across the rim and reads as an edge.
    SetLinear(
        cr, 0, -0.26, 0, 0.26,
        {{0.0, SAUCER.Lighter(0.5)}, {0.45, SAUCER}, {0.55, SAUCER.Darker(0.2)}, {1.0, SAUCER.Darker(0.4)}});
    cairo_fill(cr);
    PathFn band = [](cairo_t* k) { path::Ellipse(k, 0, 0.02, 1.3, 0.1); };
    Fill(cr, band, Rgba::Hex(0x3A4566));
    Stroke(cr, rim, style::INK, LINE);
    // Belly with the bomb hatch ring.
    PathFn belly = [](cairo_t* k) { path::Ellipse(k, 0, 0.2, 0.5, 0.14); };
    Fill(cr, belly, SAUCER.Darker(0.25));
    Stroke(cr, belly, style::INK, LINE * 0.8);
}

void CyclopsLights(cairo_t* cr) {
    for (int i = 0; i < 7; ++i) {
        // Seven lamps run from -1.08 to -1.08 + 6 * 0.36 = 1.08, even about the centre. The cosine
        // sets the middle lamp slightly lower, at y = 0.05 against about 0.034 at the ends, to
        // follow the curve of the saucer.
        const double x = -1.08 + i * 0.36;
        const double y = 0.02 + 0.03 * std::cos(x);
        PathFn lamp = [=](cairo_t* k) { path::Circle(k, x, y, 0.055); };
        // A shadow without an offset spreads evenly on every side and so serves as a glow.
        Shadow(cr, lamp, 0, 0, 6, Rgba::Hex(0xFFE066));
        Fill(cr, lamp, i % 2 ? Rgba::Hex(0xFFE066) : Rgba::Hex(0x7CF5FF));
        Fill(
            cr, [=](cairo_t* k) { path::Circle(k, x - 0.015, y - 0.015, 0.018); }, Rgba{1, 1, 1, 0.9});
        Stroke(cr, lamp, style::INK, 0.014);
    }
}

// The lid and outline are shared by both variants and painted after the inner part, so the lid
// overlaps the top of the iris or the X.
void CyclopsEye(cairo_t* cr, bool dead) {
    PathFn ball = [](cairo_t* k) { path::Circle(k, 0, 0, 0.29); };
    cairo_new_path(cr);
    ball(cr);
    SetRadial(cr, -0.08, -0.1, 0.02, 0, 0, 0.29, {{0.0, style::WHITE}, {1.0, Rgba::Hex(0xD8DEF0)}});
    cairo_fill(cr);
    if (dead) {
        for (int s : {-1, 1}) {
            Stroke(
                cr,
                [s](cairo_t* k) {
                    cairo_move_to(k, -0.14, -0.14 * s);
                    cairo_line_to(k, 0.14, 0.14 * s);
                },
                style::INK, 0.06);
        }
        Stroke(
            cr,
            [](cairo_t* k) {
                cairo_move_to(k, 0.05, -0.28);
                cairo_line_to(k, 0.1, -0.15);
                cairo_line_to(k, 0.04, -0.08);
            },
            Rgba::Hex(0x5C6A90), 0.015);
    } else {
        PathFn iris = [](cairo_t* k) { path::Circle(k, 0, 0.02, 0.16); };
        cairo_new_path(cr);
        iris(cr);
        SetRadial(cr, 0, 0.02, 0.02, 0, 0.02, 0.16,
                  {{0.0, Rgba::Hex(0xFFE14D)}, {0.6, ORANGE}, {1.0, Rgba::Hex(0xD8341E)}});
        cairo_fill(cr);
        Stroke(cr, iris, style::INK, 0.015);
        Fill(
            cr, [](cairo_t* k) { path::Ellipse(k, 0, 0.02, 0.05, 0.1); }, style::INK);
        Fill(
            cr, [](cairo_t* k) { path::Circle(k, -0.07, -0.07, 0.05); }, Rgba{1, 1, 1, 0.95});
    }
    // A metal lid over the top third gives the eye a mean look.
    PathFn lid = [](cairo_t* k) {
        cairo_new_sub_path(k);
        // Angles from 1.08 to 1.92 times pi pass over the top of the eye in cairo's y-down space.
        // The radius of 0.3 is slightly more than the ball's 0.29, so no white shows above the
        // lid. The curve that follows returns to the arc's starting point, which is why its end
        // repeats the same 0.08 * pi.
        cairo_arc(k, 0, 0, 0.3, M_PI * 1.08, M_PI * 1.92);
        cairo_curve_to(k, 0.15, -0.1, -0.15, -0.1, -0.3 * std::cos(M_PI * 0.08),
                       -0.3 * std::sin(M_PI * 0.08));
        cairo_close_path(k);
    };
    cairo_new_path(cr);
    lid(cr);
    SetLinear(cr, 0, -0.3, 0, -0.1, {{0.0, STEEL_BLUE.Lighter(0.3)}, {1.0, STEEL_BLUE.Darker(0.2)}});
    cairo_fill(cr);
    Stroke(cr, lid, style::INK, LINE * 0.8);
    Stroke(cr, ball, style::INK, LINE);
}

// The alpha falls to 0 at radius 0.5, the edge of the circle, so the glow fades out without a rim.
// It has no ink outline for the same reason.
void CyclopsGlow(cairo_t* cr) {
    cairo_new_path(cr);
    path::Circle(cr, 0, 0, 0.5);
    SetRadial(
        cr, 0, 0, 0, 0, 0, 0.5,
        {{0.0, Rgba{1, 1, 0.8, 0.95}}, {0.3, Rgba{1, 0.45, 0.2, 0.75}}, {1.0, Rgba{1, 0.15, 0.1, 0.0}}});
    cairo_fill(cr);
}

void CyclopsAntenna(cairo_t* cr) {
    // The stem is one curve stroked twice, wide in ink and then narrow in a light colour, leaving
    // an ink edge of (0.05 - 0.025) / 2 = 0.0125 on each side. Both strokes need the same points.
    // The bulb is drawn afterwards and hides the upper end.
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 0, 0.24);
            cairo_curve_to(k, 0.02, 0.05, -0.04, -0.05, 0, -0.14);
        },
        style::INK, 0.05);
    Stroke(
        cr,
        [](cairo_t* k) {
            cairo_move_to(k, 0, 0.24);
            cairo_curve_to(k, 0.02, 0.05, -0.04, -0.05, 0, -0.14);
        },
        Rgba::Hex(0xB8C4E0), 0.025);
    PathFn bulb = [](cairo_t* k) { path::Circle(k, 0, -0.17, 0.07); };
    Shadow(cr, bulb, 0, 0, 8, Rgba::Hex(0xFF5A5F));
    Fill(cr, bulb, Rgba::Hex(0xFF5A5F));
    Fill(
        cr, [](cairo_t* k) { path::Circle(k, -0.02, -0.19, 0.022); }, Rgba{1, 1, 1, 0.9});
    Stroke(cr, bulb, style::INK, LINE * 0.7);
}

void CyclopsArm(cairo_t* cr) {
    // Hangs from its top (the shoulder) to a two-fingered claw at the bottom.
    PathFn upper = [](cairo_t* k) { path::RoundRect(k, -0.05, -0.36, 0.1, 0.42, 0.05); };
    cairo_new_path(cr);
    upper(cr);
    SetCylinder(cr, -0.05, 0.05, SAUCER);
    cairo_fill(cr);
    Stroke(cr, upper, style::INK, LINE * 0.8);
    PathFn joint = [](cairo_t* k) { path::Circle(k, 0, 0.06, 0.07); };
    Fill(cr, joint, ORANGE);
    Stroke(cr, joint, style::INK, LINE * 0.8);
    // The sign mirrors x to make the second finger. Each finger starts on its own side at 0.02 and
    // ends at 0.02 across the centre line, so the two overlap at the joint.
    for (int s : {-1, 1}) {
        PathFn claw = [s](cairo_t* k) {
            cairo_new_sub_path(k);
            cairo_move_to(k, s * 0.02, 0.1);
            cairo_curve_to(k, s * 0.16, 0.16, s * 0.16, 0.28, s * 0.06, 0.36);
            cairo_curve_to(k, s * 0.1, 0.26, s * 0.08, 0.2, s * -0.02, 0.16);
            cairo_close_path(k);
        };
        Fill(cr, claw, SAUCER.Darker(0.15));
        Stroke(cr, claw, style::INK, LINE * 0.7);
    }
}

// Both states use the same ellipse and outline, so the hatch does not shift when it opens. Open
// shows a dark hole with an orange glow, closed an orange cover with slanted bars.
void CyclopsHatch(cairo_t* cr, bool open) {
    PathFn frame = [](cairo_t* k) { path::Ellipse(k, 0, 0, 0.26, 0.08); };
    if (open) {
        Fill(cr, frame, Rgba::Hex(0x1A1830));
        Fill(
            cr, [](cairo_t* k) { path::Ellipse(k, 0, 0.02, 0.16, 0.04); }, Rgba::Hex(0xFF8A3D, 0.8));
    } else {
        cairo_new_path(cr);
        frame(cr);
        SetLinear(cr, 0, -0.08, 0, 0.08, {{0.0, ORANGE.Lighter(0.3)}, {1.0, ORANGE.Darker(0.3)}});
        cairo_fill(cr);
        for (double x : {-0.12, 0.0, 0.12}) {
            Stroke(
                cr,
                [x](cairo_t* k) {
                    cairo_move_to(k, x - 0.03, -0.05);
                    cairo_line_to(k, x + 0.03, 0.05);
                },
                style::INK, 0.02);
        }
    }
    Stroke(cr, frame, style::INK, LINE * 0.8);
}

void BuildCyclops(ArtBook& book) {
    const std::string p = "Images/Boss/b1_";
    const Part head = AddPart(book, ATLAS, p + "head", 1.52, 1.06, PPU, CyclopsHead);
    const Part saucer = AddPart(book, ATLAS, p + "saucer", 3.0, 0.64, PPU, CyclopsSaucer);
    const Part lights = AddPart(book, ATLAS, p + "lights", 2.4, 0.24, PPU, CyclopsLights);
    const Part eye =
        AddPart(book, ATLAS, p + "eye", 0.66, 0.66, PPU, [](cairo_t* cr) { CyclopsEye(cr, false); });
    const Part eyeDead =
        AddPart(book, ATLAS, p + "eye_dead", 0.66, 0.66, PPU, [](cairo_t* cr) { CyclopsEye(cr, true); });
    // The returned part is not kept, because no slot shows this sprite. The metadata refers to it
    // by name instead, so the name here and under "eyeGlow" must agree.
    AddPart(book, ATLAS, p + "eye_glow", 1.0, 1.0, PPU, CyclopsGlow);
    const Part antenna = AddPart(book, ATLAS, p + "antenna", 0.2, 0.5, PPU, CyclopsAntenna);
    const Part arm = AddPart(book, ATLAS, p + "arm", 0.36, 0.8, PPU, CyclopsArm);
    const Part hatch =
        AddPart(book, ATLAS, p + "hatch", 0.56, 0.2, PPU, [](cairo_t* cr) { CyclopsHatch(cr, false); });
    const Part hatchOpen =
        AddPart(book, ATLAS, p + "hatch_open", 0.56, 0.2, PPU, [](cairo_t* cr) { CyclopsHatch(cr, true); });

    SkeletonBuilder sk("boss_1");
    sk.Bone("root", "", 0, 0);
    sk.Bone("body", "root", 0, 0);
    sk.Bone("head", "body", 0, 0.05);
    sk.Bone("antenna", "head", 0, 0.62);
    // The height matches the socket in the head sprite: the sprite is attached at 0.3 and the
    // socket is drawn at y = -0.12, so its centre is 0.3 + 0.12 = 0.42 above the head bone.
    sk.Bone("eye", "head", 0, 0.42);
    sk.Bone("arm_l", "body", -0.7, -0.18, -10);
    sk.Bone("arm_r", "body", 0.7, -0.18, 10);
    // The height matches the belly on the saucer, which is attached at -0.12 and has the belly
    // drawn at y = 0.2: -0.12 - 0.2 = -0.32.
    sk.Bone("hatch", "body", 0, -0.32);
    sk.Bone("lights", "body", 0, -0.1);
    for (const char* side : {"arm_l", "arm_r"}) {
        sk.Slot(side, side, "arm");
        // The arm's top is drawn at y = -0.36, so an offset of -0.34 leaves it 0.02 above the bone
        // and the arm swings from its shoulder.
        sk.Attachment(side, "arm", arm.Sprite, 0, -0.34, arm.W, arm.H, 0, side[4] == 'l' ? -1 : 1);
    }
    sk.Slot("antenna", "antenna", "antenna");
    sk.Attachment("antenna", "antenna", antenna.Sprite, 0, 0.1, antenna.W, antenna.H);
    sk.Slot("head", "head", "head");
    sk.Attachment("head", "head", head.Sprite, 0, 0.3, head.W, head.H);
    // The slot is called "m2_eye" but its bone is "eye". Sprite swaps below therefore use the
    // first name, while movement and blinking use the second.
    sk.Slot("m2_eye", "eye", "eye");
    sk.Attachment("m2_eye", "eye", eye.Sprite, 0, 0, eye.W, eye.H);
    sk.Attachment("m2_eye", "eye_dead", eyeDead.Sprite, 0, 0, eyeDead.W, eyeDead.H);
    sk.Slot("saucer", "body", "saucer");
    sk.Attachment("saucer", "saucer", saucer.Sprite, 0, -0.12, saucer.W, saucer.H);
    sk.Slot("lights", "lights", "lights");
    sk.Attachment("lights", "lights", lights.Sprite, 0, -0.02, lights.W, lights.H);
    sk.Slot("hatch", "hatch", "hatch");
    sk.Attachment("hatch", "hatch", hatch.Sprite, 0, 0, hatch.W, hatch.H);
    sk.Attachment("hatch", "hatch_open", hatchOpen.Sprite, 0, 0, hatchOpen.W, hatchOpen.H);

    auto idle = sk.Anim("idle", 2.0);
    idle.Translate("body", 0, 0, 0).Translate("body", 1.0, 0, 0.08).Translate("body", 2.0, 0, 0);
    idle.Rotate("body", 0, 0).Rotate("body", 0.5, 2).Rotate("body", 1.5, -2).Rotate("body", 2.0, 0);
    idle.Rotate("antenna", 0, 0)
        .Rotate("antenna", 0.5, 12)
        .Rotate("antenna", 1.5, -12)
        .Rotate("antenna", 2.0, 0);
    // Equal neighbouring keys make the eye rest: it looks left from 0.6 to 1.0, crosses over, and
    // looks right from 1.4 to 1.8.
    idle.Translate("eye", 0, 0, 0)
        .Translate("eye", 0.6, -0.06, 0)
        .Translate("eye", 1.0, -0.06, 0)
        .Translate("eye", 1.4, 0.06, 0)
        .Translate("eye", 1.8, 0.06, 0)
        .Translate("eye", 2.0, 0, 0);
    // The blink squashes the eye to 0.15 of its height within 0.05 seconds. The extra key at 1.1
    // holds it open until then; without it the eye would start closing from time 0.
    idle.Scale("eye", 0, 1, 1).Scale("eye", 1.1, 1, 1).Scale("eye", 1.15, 1, 0.15).Scale("eye", 1.22, 1, 1);
    idle.Rotate("arm_l", 0, 0).Rotate("arm_l", 1.0, 8).Rotate("arm_l", 2.0, 0);
    idle.Rotate("arm_r", 0, 0).Rotate("arm_r", 1.0, -8).Rotate("arm_r", 2.0, 0);
    // The last two hex digits are alpha, so the lamps dim to 0x88, about half, and brighten again
    // twice per loop.
    idle.Color("lights", 0, "FFFFFFFF")
        .Color("lights", 0.5, "FFFFFF88")
        .Color("lights", 1.0, "FFFFFFFF")
        .Color("lights", 1.5, "FFFFFF88")
        .Color("lights", 2.0, "FFFFFFFF");
    idle.Attach("hatch", 0, std::string("hatch")).Attach("m2_eye", 0, std::string("eye"));

    auto fire = sk.Anim("fire", 0.9);
    fire.Attach("hatch", 0, std::string("hatch_open")).Attach("hatch", 0.75, std::string("hatch"));
    // The repeated key holds the squint from 0.15 to 0.6. The hatch stays open a little longer,
    // until 0.75, and shuts before the animation ends.
    fire.Scale("eye", 0, 1, 1)
        .Scale("eye", 0.15, 1.15, 0.6)
        .Scale("eye", 0.6, 1.15, 0.6)
        .Scale("eye", 0.9, 1, 1);
    fire.Translate("body", 0, 0, 0)
        .Translate("body", 0.2, 0, 0.12)
        .Translate("body", 0.45, 0, -0.05)
        .Translate("body", 0.9, 0, 0);
    // Arms hang downwards, so a negative turn swings the left one outwards and a positive turn the
    // right one.
    fire.Rotate("arm_l", 0, 0).Rotate("arm_l", 0.25, -35).Rotate("arm_l", 0.9, 0);
    fire.Rotate("arm_r", 0, 0).Rotate("arm_r", 0.25, 35).Rotate("arm_r", 0.9, 0);
    fire.Color("lights", 0, "FF6A6AFF").Color("lights", 0.45, "FFFFFFFF").Color("lights", 0.9, "FF6A6AFF");
    fire.Attach("m2_eye", 0, std::string("eye"));

    auto hit = sk.Anim("hit", 0.24);
    hit.Translate("body", 0, 0, 0)
        .Translate("body", 0.06, 0.04, 0)
        .Translate("body", 0.12, -0.04, 0)
        .Translate("body", 0.24, 0, 0);
    // The tint is set on the head's slot, so the saucer, eye and arms keep their colours while the
    // whole body shakes.
    hit.Color("head", 0, "FFB3B3FF").Color("head", 0.24, "FFFFFFFF");

    auto die = sk.Anim("die", 1.9);
    die.Attach("m2_eye", 0, std::string("eye_dead")).Attach("hatch", 0, std::string("hatch_open"));
    die.Rotate("body", 0, 0)
        .Rotate("body", 0.1, -6)
        .Rotate("body", 0.2, 6)
        .Rotate("body", 0.3, -6)
        .Rotate("body", 0.4, 4)
        .Rotate("body", 1.9, -14);
    die.Rotate("antenna", 0, 0).Rotate("antenna", 1.9, 50);
    die.Rotate("arm_l", 0, 0).Rotate("arm_l", 1.9, 25).Rotate("arm_r", 0, 0).Rotate("arm_r", 1.9, -10);
    // The colour stays white while alpha drops to 0 in 0.3 seconds, so the lamps go out and stay
    // out for the rest of the animation.
    die.Color("lights", 0, "FFFFFFFF").Color("lights", 0.3, "FFFFFF00");
    die.Color("head", 0, "FFFFFFFF")
        .Color("head", 0.1, "FF9A9AFF")
        .Color("head", 0.3, "FFFFFFFF")
        .Color("head", 1.9, "C0C4D4FF");

    Json& meta = sk.Meta();
    meta["name"] = "Cyclops";
    meta["idle"] = "idle";
    meta["fire"] = "fire";
    meta["hit"] = "hit";
    meta["die"] = "die";
    meta["eyeSlot"] = "m2_eye";
    meta["eyeGlow"] = p + "eye_glow";
    // The collider takes in nearly the full width of the saucer. The hit zone is 1.4 wide, the
    // width of the dome, and is centred higher.
    meta["collider"] = {{"x", 0}, {"y", 0.1}, {"w", 2.8}, {"h", 1.3}};
    meta["hitZones"] = Json::array({{{"x", 0}, {"y", 0.3}, {"w", 1.4}, {"h", 1.0}, {"radius", 0.65}}});
    // This lies just below the hatch, whose centre is at -0.32 and whose lower edge is at -0.40.
    meta["bombEmitter"] = {0, -0.42};
    meta["ballPosition"] = {0, -0.45};
    meta["bloodColor"] = {1.0, 0.55, 0.25, 1.0};
    book.AddSkeleton(sk);
}

}  // namespace

// Both builders write to the same atlas; the "b0_" and "b1_" prefixes keep apart part names that
// occur in both, such as "eye" and "eye_dead".
void BakeBosses(ArtBook& book) {
    BuildGrumble(book);
    BuildCyclops(book);
}

}  // namespace qv::bake
