#include "tools/bake/art/SkeletonPainter.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace qv::bake {

void PaintPixels(cairo_t* cr, const SpritePixels& px, double x, double y, double w, double h, double alpha) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / px.W, h / px.H);
    cairo_set_source_surface(cr, px.Surface, -px.X, -px.Y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

namespace {

// Bone world matrices of the setup pose: local = translate · rotate · scale, world = parent · local.
std::map<std::string, cairo_matrix_t> BoneWorld(const Json& doc) {
    std::map<std::string, cairo_matrix_t> world;
    for (const Json& b : doc.at("bones")) {
        cairo_matrix_t local;
        cairo_matrix_init_translate(&local, b.at("x"), b.at("y"));
        cairo_matrix_rotate(&local, b.at("rotation").get<double>() * M_PI / 180.0);
        cairo_matrix_scale(&local, b.at("scaleX"), b.at("scaleY"));
        cairo_matrix_t m = local;
        if (!b.at("parent").is_null()) cairo_matrix_multiply(&m, &local, &world.at(b.at("parent")));
        world[b.at("name")] = m;
    }
    return world;
}

}  // namespace

void PaintSkeleton(cairo_t* cr, const Json& doc, const PixelLookup& lookup, double ox, double oy,
                   double scale) {
    const auto world = BoneWorld(doc);
    const Json& skin = doc.at("skins").at("default");
    cairo_matrix_t view;
    cairo_matrix_init(&view, scale, 0, 0, -scale, ox, oy);
    cairo_matrix_t base;
    cairo_get_matrix(cr, &base);
    for (const Json& slot : doc.at("slots")) {
        if (slot.at("attachment").is_null()) continue;
        const Json& a =
            skin.at(slot.at("name").get<std::string>()).at(slot.at("attachment").get<std::string>());
        const std::string sprite = a.at("sprite");
        const std::optional<SpritePixels> px = lookup(sprite);
        if (!px)
            throw std::runtime_error("skeleton " + doc.value("name", std::string()) + ": no sprite " +
                                     sprite);
        const double w = a.at("width"), h = a.at("height");
        cairo_matrix_t m, t, u;
        cairo_matrix_init_translate(&m, a.at("x"), a.at("y"));
        cairo_matrix_rotate(&m, a.at("rotation").get<double>() * M_PI / 180.0);
        cairo_matrix_scale(&m, a.at("scaleX"), a.at("scaleY"));
        cairo_matrix_multiply(&t, &m, &world.at(slot.at("bone")));
        cairo_matrix_multiply(&u, &t, &view);
        cairo_matrix_multiply(&m, &u, &base);
        cairo_save(cr);
        cairo_set_matrix(cr, &m);
        // The picture's top-left corner sits at (−w/2, +h/2) of the attachment, its rows running down.
        cairo_translate(cr, -w / 2, h / 2);
        cairo_scale(cr, 1, -1);
        const std::string color = slot.at("color");
        PaintPixels(cr, *px, 0, 0, w, h, std::stoi(color.substr(6, 2), nullptr, 16) / 255.0);
        cairo_restore(cr);
    }
}

}  // namespace qv::bake
