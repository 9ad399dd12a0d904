/*
 * Turns a drawing callback written in world units into an atlas picture with its size, and sets a
 * five-stop gradient for round-looking parts.
 */
#include "tools/bake/art/Parts.h"

#include <cmath>

#include "tools/bake/art/Style.h"

namespace qv::bake {

Part AddPart(ArtBook& book, const std::string& atlas, const std::string& path, double w, double h, double ppu,
             const std::function<void(cairo_t*)>& draw) {
    // At ppu 2, a width of 10.3 units needs 20.6 pixels and gets 21, so the returned W is 10.5.
    const int pw = static_cast<int>(std::ceil(w * ppu)), ph = static_cast<int>(std::ceil(h * ppu));
    book.Add(atlas, Paint(path, pw, ph, ppu, [&](Canvas& c) {
                 cairo_t* cr = c.Cr();
                 cairo_save(cr);
                 // The shift to the centre is in pixels, so it has to come before the scale by
                 // ppu.
                 cairo_translate(cr, pw / 2.0, ph / 2.0);
                 cairo_scale(cr, ppu, ppu);
                 draw(cr);
                 cairo_restore(cr);
             }));
    // The attachment covers the whole picture, rounded up to whole pixels.
    return Part{path, pw / ppu, ph / ppu};
}

void SetCylinder(cairo_t* cr, double x0, double x1, const Rgba& base) {
    SetLinear(cr, x0, 0, x1, 0,
              {{0.0, base.Darker(0.3)},
               {0.28, base.Lighter(0.35)},
               {0.5, base.Lighter(0.1)},
               {0.85, base.Darker(0.12)},
               {1.0, base.Darker(0.35)}});
}

}  // namespace qv::bake
