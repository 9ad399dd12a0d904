/*
 * Poses a skeleton document at one moment and paints it slot by slot through cairo. PaintSkeleton
 * has BoneWorld turn the bones into world matrices, then walks the slots: SlotState picks the
 * attachment and alpha, the caller's lookup supplies the pixels and PaintPixels draws them. Sample
 * interpolates keys for the bones and for the slot alpha alike. Nothing is kept between calls, and
 * a required field that is absent ends the painting with the JSON library's exception.
 */
#include "tools/bake/art/SkeletonPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace qv::bake {

// The clip is needed because the surface may hold other sprites around this one and cairo_paint
// fills all it can reach. The source is set after the scale so that it is scaled too: a sprite 64
// wide at X = 128, drawn with w = 32, is halved and its column 128 lands on x. W and H must not be
// zero.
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

// The value of one timeline at time t: holds before the first and after the last key; "stepped" keys hold
// until the next one; angles take the short way round.
std::vector<double> Sample(const Json& keys, const std::vector<std::string>& fields, double t, bool angle) {
    auto values = [&](const Json& key) {
        std::vector<double> v;
        for (const std::string& f : fields) v.push_back(key.at(f));
        return v;
    };
    // front() needs at least one key, so callers must not pass an empty timeline.
    if (t <= keys.front().at("time").get<double>()) return values(keys.front());
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const double t0 = keys[i].at("time"), t1 = keys[i + 1].at("time");
        // The first segment that ends after t is used, so a key already counts at its own time:
        // with stepped keys at 0 and 1, t = 1 gives the second value. This relies on keys in time
        // order.
        if (t >= t1) continue;
        std::vector<double> a = values(keys[i]), b = values(keys[i + 1]);
        if (keys[i].value("curve", std::string("linear")) == "stepped" || t1 <= t0) return a;
        const double k = (t - t0) / (t1 - t0);
        for (size_t j = 0; j < a.size(); ++j) {
            // remainder gives −180..180: from 350 to 10 the step is +20, so halfway is 360 and not
            // 180. A turn of more than 180° needs a key in between.
            const double d = angle ? std::remainder(b[j] - a[j], 360.0) : b[j] - a[j];
            a[j] += d * k;
        }
        return a;
    }
    return values(keys.back());
}

// Bone world matrices: local = translate · rotate · scale, world = parent · local. Animation keys are added
// to (angles, offsets) or multiply (scales) the setup values.
std::map<std::string, cairo_matrix_t> BoneWorld(const Json& doc, const Json* anim, double t) {
    std::map<std::string, cairo_matrix_t> world;
    for (const Json& b : doc.at("bones")) {
        double x = b.at("x"), y = b.at("y"), rot = b.at("rotation"), sx = b.at("scaleX"), sy = b.at("scaleY");
        const std::string name = b.at("name");
        if (anim && anim->at("bones").contains(name)) {
            const Json& tl = anim->at("bones").at(name);
            if (tl.contains("rotate")) rot += Sample(tl.at("rotate"), {"angle"}, t, true)[0];
            if (tl.contains("translate")) {
                const std::vector<double> v = Sample(tl.at("translate"), {"x", "y"}, t, false);
                x += v[0], y += v[1];
            }
            if (tl.contains("scale")) {
                const std::vector<double> v = Sample(tl.at("scale"), {"x", "y"}, t, false);
                sx *= v[0], sy *= v[1];
            }
        }
        cairo_matrix_t local;
        cairo_matrix_init_translate(&local, x, y);
        cairo_matrix_rotate(&local, rot * M_PI / 180.0);
        cairo_matrix_scale(&local, sx, sy);
        cairo_matrix_t m = local;
        // cairo applies the first operand first, so points go through local and then the parent.
        // world.at throws if the parent has not been computed, hence parents must come first in
        // the document.
        if (!b.at("parent").is_null()) cairo_matrix_multiply(&m, &local, &world.at(b.at("parent")));
        world[name] = m;
    }
    return world;
}

// For "FFFFFF80", position 6 gives 128. With the alpha digits left off, stoi gets an empty string
// and throws.
int HexByte(const std::string& rgba, size_t at) { return std::stoi(rgba.substr(at, 2), nullptr, 16); }

// The slot's attachment name (or null) and alpha (0..1) at time t of the animation.
std::pair<Json, double> SlotState(const Json& slot, const Json* anim, double t) {
    Json attachment = slot.at("attachment");
    double alpha = HexByte(slot.at("color"), 6) / 255.0;
    const std::string name = slot.at("name");
    if (!anim || !anim->at("slots").contains(name)) return {attachment, alpha};
    const Json& tl = anim->at("slots").at(name);
    if (tl.contains("attachment")) {
        for (const Json& key : tl.at("attachment")) {
            // The last key at or before t wins; before the first key the setup attachment stays. A
            // null name hides the slot.
            if (key.at("time").get<double>() <= t) attachment = key.at("name");
        }
    }
    if (tl.contains("color")) {
        // Only the alpha byte of the colour keys is used. It is copied into a timeline of its own,
        // curve included, so that Sample can blend it; the result replaces the setup alpha.
        Json alphas = Json::array();
        for (const Json& key : tl.at("color")) {
            alphas.push_back(Json{{"time", key.at("time")},
                                  {"a", HexByte(key.at("color"), 6) / 255.0},
                                  {"curve", key.value("curve", std::string("linear"))}});
        }
        alpha = Sample(alphas, {"a"}, t, false)[0];
    }
    return {attachment, alpha};
}

}  // namespace

void PaintSkeleton(cairo_t* cr, const Json& doc, const PixelLookup& lookup, double ox, double oy,
                   double scale, const std::string& animation, double time) {
    const Json* anim = animation.empty() ? nullptr : &doc.at("animations").at(animation);
    const auto world = BoneWorld(doc, anim, time);
    const Json& skin = doc.at("skins").at("default");
    cairo_matrix_t view;
    // Flips y: with scale 100 and oy = 500, a point 2 units up lands at 300.
    cairo_matrix_init(&view, scale, 0, 0, -scale, ox, oy);
    cairo_matrix_t base;
    // cairo_set_matrix replaces the current matrix, so the caller's own transform is kept here and
    // multiplied back in for each slot.
    cairo_get_matrix(cr, &base);
    for (const Json& slot : doc.at("slots")) {
        const auto [attachment, alpha] = SlotState(slot, anim, time);
        if (attachment.is_null()) continue;
        const Json& a = skin.at(slot.at("name").get<std::string>()).at(attachment.get<std::string>());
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
        // The chain runs attachment, bone, skeleton view, caller's matrix; swapping operands would
        // apply the transforms in the wrong order.
        cairo_matrix_multiply(&t, &m, &world.at(slot.at("bone")));
        cairo_matrix_multiply(&u, &t, &view);
        cairo_matrix_multiply(&m, &u, &base);
        cairo_save(cr);
        cairo_set_matrix(cr, &m);
        // The picture's top-left corner sits at (−w/2, +h/2) of the attachment, its rows running down.
        cairo_translate(cr, -w / 2, h / 2);
        // Undoes the flip of the view, since PaintPixels expects y down.
        cairo_scale(cr, 1, -1);
        PaintPixels(cr, *px, 0, 0, w, h, std::clamp(alpha, 0.0, 1.0));
        cairo_restore(cr);
    }
}

}  // namespace qv::bake
