/*
 * Assembles a skeleton as a JSON document and checks such documents for consistency. Bone, Slot
 * and Attachment append to the shared document, while Anim returns a handle whose chained calls
 * add keyframes to the same document. The building methods do not check their input: unknown
 * names, wrong bone order and misplaced keys are found only by ValidateSkeleton. Bones must be
 * added parents first and keys in rising time, because both are stored in call order.
 */
#include "tools/bake/art/SkeletonBuilder.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace qv::bake {

// Rounds to four decimals, which keeps the files short and stable: 1.23456 becomes 1.2346. A tiny
// negative such as -0.00001 rounds to negative zero, which compares equal to 0.0 and is replaced
// by it.
double Round4(double v) {
    double r = std::nearbyint(v * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r;  // no "-0" in the files
}

namespace {
const char* CurveName(bool stepped) { return stepped ? "stepped" : "linear"; }
}  // namespace

// All sections are created up front, so a skeleton without slots or animations still has the
// containers that ValidateSkeleton reads with at(). The parameter has been moved from by now,
// hence the use of _name.
SkeletonBuilder::SkeletonBuilder(std::string name) : _name(std::move(name)) {
    _doc["name"] = _name;
    _doc["bones"] = Json::array();
    _doc["slots"] = Json::array();
    _doc["skins"] = Json::object();
    _doc["skins"]["default"] = Json::object();
    _doc["animations"] = Json::object();
    _doc["meta"] = Json::object();
}

void SkeletonBuilder::Bone(const std::string& name, const std::string& parent, double x, double y,
                           double rotation, double scaleX, double scaleY) {
    Json bone;
    bone["name"] = name;
    // An empty parent name marks the root and is stored as null.
    bone["parent"] = parent.empty() ? Json(nullptr) : Json(parent);
    bone["x"] = Round4(x);
    bone["y"] = Round4(y);
    bone["rotation"] = Round4(rotation);
    bone["scaleX"] = Round4(scaleX);
    bone["scaleY"] = Round4(scaleY);
    _doc["bones"].push_back(std::move(bone));
}

void SkeletonBuilder::Slot(const std::string& name, const std::string& bone,
                           const std::optional<std::string>& attachment, const std::string& color) {
    Json slot;
    slot["name"] = name;
    slot["bone"] = bone;
    // Null means the slot starts with nothing attached. A name given here must also be registered
    // through Attachment for the same slot, before or after this call.
    slot["attachment"] = attachment ? Json(*attachment) : Json(nullptr);
    slot["color"] = color;
    _doc["slots"].push_back(std::move(slot));
}

void SkeletonBuilder::Attachment(const std::string& slot, const std::string& name, const std::string& sprite,
                                 double x, double y, double w, double h, double rotation, double scaleX) {
    Json a;
    a["sprite"] = sprite;
    a["x"] = Round4(x);
    a["y"] = Round4(y);
    a["rotation"] = Round4(rotation);
    a["scaleX"] = Round4(scaleX);
    a["scaleY"] = 1;
    a["width"] = Round4(w);
    a["height"] = Round4(h);
    // Entries are keyed by slot and then by name, so repeating a pair replaces the earlier
    // attachment. The slot's own entry appears on first use, even if Slot has not been called yet.
    _doc["skins"]["default"][slot][name] = std::move(a);
}

SkeletonBuilder::Animation SkeletonBuilder::Anim(const std::string& name, double duration) {
    Json& node = _doc["animations"][name];
    // Asking again for an existing animation continues it: its keys and its first duration stay,
    // and the new duration is ignored.
    if (!node.contains("duration")) {
        node["duration"] = Round4(duration);
        node["bones"] = Json::object();
        node["slots"] = Json::object();
    }
    // The handle works on this builder's document, so it must not outlive the builder.
    return Animation(_doc, name);
}

// Looks the path up from the document root on each call and creates missing levels on the way, so
// a bone or slot appears in an animation only once it has a key. The reference is meant for
// immediate use, since later additions to the document may invalidate it.
Json& SkeletonBuilder::Animation::Timeline(const char* group, const std::string& owner, const char* kind) {
    Json& list = (*_doc)["animations"][_name][group][owner][kind];
    if (!list.is_array()) list = Json::array();
    return list;
}
SkeletonBuilder::Animation& SkeletonBuilder::Animation::Rotate(const std::string& bone, double time,
                                                               double angle, bool stepped) {
    // Keys are appended without sorting; a key at 0.2 added after one at 0.5 stays behind it and
    // fails validation.
    Timeline("bones", bone, "rotate")
        .push_back(Json{{"time", Round4(time)}, {"angle", Round4(angle)}, {"curve", CurveName(stepped)}});
    return *this;
}

SkeletonBuilder::Animation& SkeletonBuilder::Animation::Translate(const std::string& bone, double time,
                                                                  double x, double y, bool stepped) {
    Timeline("bones", bone, "translate")
        .push_back(
            Json{{"time", Round4(time)}, {"x", Round4(x)}, {"y", Round4(y)}, {"curve", CurveName(stepped)}});
    return *this;
}

SkeletonBuilder::Animation& SkeletonBuilder::Animation::Scale(const std::string& bone, double time, double x,
                                                              double y, bool stepped) {
    Timeline("bones", bone, "scale")
        .push_back(
            Json{{"time", Round4(time)}, {"x", Round4(x)}, {"y", Round4(y)}, {"curve", CurveName(stepped)}});
    return *this;
}

SkeletonBuilder::Animation& SkeletonBuilder::Animation::Color(const std::string& slot, double time,
                                                              const std::string& rgba, bool stepped) {
    // The colour text is stored as given, in the form Rgba::ToHex produces.
    Timeline("slots", slot, "color")
        .push_back(Json{{"time", Round4(time)}, {"color", rgba}, {"curve", CurveName(stepped)}});
    return *this;
}

SkeletonBuilder::Animation& SkeletonBuilder::Animation::Attach(const std::string& slot, double time,
                                                               const std::optional<std::string>& name) {
    // Attachment keys have no curve, as there is nothing to blend between two pictures. A null
    // name leaves the slot empty from that time on.
    Timeline("slots", slot, "attachment")
        .push_back(Json{{"time", Round4(time)}, {"name", name ? Json(*name) : Json(nullptr)}});
    return *this;
}

// Checks bones first, then slots, skin entries and animations, because each stage looks names up
// in the sets filled before it. It stops at the first problem with a runtime_error naming the
// skeleton; a missing field raises the JSON library's own exception instead.
void ValidateSkeleton(const Json& doc, const std::function<bool(const std::string&)>& spriteExists) {
    const std::string name = doc.value("name", std::string("?"));
    auto fail = [&](const std::string& what) { throw std::runtime_error("skeleton " + name + ": " + what); };
    std::set<std::string> bones;
    for (const Json& bone : doc.at("bones")) {
        const std::string b = bone.at("name");
        if (bones.count(b)) fail("bone '" + b + "' is defined twice");
        // The set holds only bones already passed, so a parent listed later, a misspelt one and a
        // bone naming itself all fail here.
        if (!bone.at("parent").is_null() && !bones.count(bone.at("parent").get<std::string>())) {
            fail("bone '" + b + "' comes before its parent");
        }
        // The first bone can't have a parent, as the set is still empty, and later ones must have
        // one. Together this gives exactly one root, in first place.
        if (bone.at("parent").is_null() && !bones.empty()) fail("bone '" + b + "' is a second root");
        bones.insert(b);
    }
    if (bones.empty()) fail("has no bones");
    const Json& skin = doc.at("skins").at("default");
    std::set<std::string> slots;
    for (const Json& slot : doc.at("slots")) {
        const std::string s = slot.at("name");
        slots.insert(s);
        if (!bones.count(slot.at("bone").get<std::string>())) fail("slot '" + s + "' is on an unknown bone");
        if (!slot.at("attachment").is_null()) {
            const std::string a = slot.at("attachment");
            // The slot is tested first because at() would throw on a slot without skin entries.
            if (!skin.contains(s) || !skin.at(s).contains(a))
                fail("slot '" + s + "' has no attachment '" + a + "'");
        }
    }
    for (auto& [slot, attachments] : skin.items()) {
        // Catches attachments registered under a slot name that was never defined.
        if (!slots.count(slot)) fail("skin entry for unknown slot '" + slot + "'");
        for (auto& [aname, a] : attachments.items()) {
            const std::string sprite = a.at("sprite");
            if (!spriteExists(sprite))
                fail("attachment '" + aname + "' uses unknown sprite '" + sprite + "'");
            if (a.at("width").get<double>() <= 0 || a.at("height").get<double>() <= 0) {
                fail("attachment '" + aname + "' has no size");
            }
        }
    }
    for (auto& [aname, anim] : doc.at("animations").items()) {
        const double duration = anim.at("duration");
        auto checkKeys = [&](const Json& keys, const std::string& where) {
            // Starting below zero lets a first key at 0 pass. Equal times are accepted: 0, 0.5,
            // 0.5 is fine, but a following 0.4 fails.
            double last = -1.0;
            for (const Json& key : keys) {
                const double t = key.at("time");
                if (t < last) fail("animation '" + aname + "' " + where + ": keys out of time order");
                // The small margin absorbs floating-point error, so a key exactly at the end
                // passes, while 1.0001 in an animation of length 1 does not.
                if (t > duration + 1e-9) fail("animation '" + aname + "' " + where + ": key after the end");
                last = t;
            }
        };
        for (auto& [bone, timelines] : anim.at("bones").items()) {
            if (!bones.count(bone)) fail("animation '" + aname + "' moves unknown bone '" + bone + "'");
            for (auto& [kind, keys] : timelines.items()) checkKeys(keys, bone + "." + kind);
        }
        for (auto& [slot, timelines] : anim.at("slots").items()) {
            if (!slots.count(slot)) fail("animation '" + aname + "' changes unknown slot '" + slot + "'");
            for (auto& [kind, keys] : timelines.items()) {
                checkKeys(keys, slot + "." + kind);
                // Only attachment keys refer to a picture by name; the other kinds need just the
                // time check.
                if (kind != "attachment") continue;
                for (const Json& key : keys) {
                    // A null name empties the slot, so there is nothing to look up.
                    if (key.at("name").is_null()) continue;
                    const std::string a = key.at("name");
                    if (!skin.contains(slot) || !skin.at(slot).contains(a)) {
                        fail("animation '" + aname + "' shows missing attachment '" + a + "' in '" + slot +
                             "'");
                    }
                }
            }
        }
    }
}

}  // namespace qv::bake
