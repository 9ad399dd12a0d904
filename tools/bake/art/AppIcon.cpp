// The app icons a phone shows on its home screen (the web page's manifest uses them): a ball over the
// cannon on a dusk sky. Everything that matters stays inside the middle 80 %, where a launcher that
// crops icons to a circle or a squircle still shows it.

#include <cmath>
#include <string>

#include "tools/bake/art/Bakers.h"
#include "tools/bake/art/Canvas.h"
#include "tools/bake/art/Draw.h"

namespace qv::bake {

namespace {

void PaintIcon(Canvas& canvas) {
    cairo_t* cr = canvas.Cr();
    const double s = canvas.Width() / 100.0;  // draw on a 100 × 100 grid
    cairo_scale(cr, s, s);

    cairo_rectangle(cr, 0, 0, 100, 100);
    SetLinear(cr, 0, 0, 0, 100,
              {{0.0, Rgba::Hex(0x3B2C6B)},
               {0.62, Rgba::Hex(0xE0795A)},
               {0.63, Rgba::Hex(0xE9B261)},
               {1.0, Rgba::Hex(0xC98B45)}});
    cairo_fill(cr);

    // Three bullets on their way up.
    for (int i = 0; i < 3; ++i) {
        const double y = 52 - i * 9;
        Sticker(cr, [y](cairo_t* k) { path::Capsule(k, 50, y, 4.2, 7); },
                {.Base = Rgba::Hex(0xFFE07A), .OutlineWidth = 1.0});
    }

    // The ball, with the game's eyes.
    PathFn ball = [](cairo_t* k) { path::Circle(k, 50, 31, 19); };
    Sticker(cr, ball,
            {.Base = Rgba::Hex(0xE94B5A),
             .OutlineWidth = 2.2,
             .Gloss = 0.45,
             .ShadowBlur = 2 * s,
             .ShadowDy = 1.5 * s});
    for (double x : {43.0, 57.0}) {
        Fill(
            cr, [x](cairo_t* k) { path::Ellipse(k, x, 31, 5.2, 6.2); }, Rgba::Hex(0xFFFFFF));
        Fill(
            cr, [x](cairo_t* k) { path::Circle(k, x + 0.8, 32.2, 2.8); }, Rgba::Hex(0x2E2648));
    }

    // The cannon: barrel, body and wheels.
    Sticker(cr, [](cairo_t* k) { path::RoundRect(k, 44, 58, 12, 18, 3); },
            {.Base = Rgba::Hex(0x5C6F8F), .OutlineWidth = 2.0});
    Sticker(cr, [](cairo_t* k) { path::RoundRect(k, 32, 70, 36, 14, 6); },
            {.Base = Rgba::Hex(0x7E93B5), .OutlineWidth = 2.0, .ShadowBlur = 1.5 * s, .ShadowDy = 1 * s});
    for (double x : {38.0, 62.0})
        Sticker(cr, [x](cairo_t* k) { path::Circle(k, x, 85, 5); },
                {.Base = Rgba::Hex(0x3A3550), .OutlineWidth = 1.6});
}

}  // namespace

void BakeAppIcons(const std::filesystem::path& assetDir) {
    std::filesystem::create_directories(assetDir / "app-icon");
    for (int size : {192, 512}) {
        Canvas canvas(size, size);
        PaintIcon(canvas);
        canvas.WritePng(assetDir / "app-icon" / ("icon-" + std::to_string(size) + ".png"));
    }
}

}  // namespace qv::bake
