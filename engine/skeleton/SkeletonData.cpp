/*
 * Turns parsed skeleton JSON into shared data whose cross-references are plain indices, and
 * answers name lookups on it. FromJson fills the object through a parser that writes straight into
 * it: slots resolve bones, skins are sized by the slots, and animations refer to both, so the
 * order of the sections matters. Malformed input costs the entry or falls back to a default
 * instead of failing the load. Names are compared exactly, and among bones, slots, skins or
 * animations sharing a name the lookup returns the first.
 */
#include "engine/skeleton/SkeletonData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace qv {

using nlohmann::json;

// Two digits make one channel: "#FF8000" loses its '#', has 6 digits left and gives 255, 128 (8 *
// 16 + 0) and 0, while alpha keeps its preset 255. One bad digit turns the whole colour white
// rather than spoiling a single channel.
Color ParseHexColor(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return Color::White();
    int ch[4] = {255, 255, 255, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = hex[i * 2 + k];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return Color::White();
            v = v * 16 + d;
        }
        ch[i] = v;
    }
    return Color::Bytes(ch[0], ch[1], ch[2], ch[3]);
}

// The index must fit this skin's own table, which the parser sizes to the slot count; outside it
// the answer is null, as for an unknown name. The pointer leads into the map, so it lives no
// longer than the skin data.
const AttachmentData* SkinData::Find(int slot, std::string_view name) const {
    if (slot < 0 || static_cast<size_t>(slot) >= Slots.size()) return nullptr;
    const auto& m = Slots[static_cast<size_t>(slot)];
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

// The pointer leads into the Animations vector, so adding animations afterwards can invalidate it.
const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : Animations)
        if (a.Name == name) return &a;
    return nullptr;
}

// The first match wins, which agrees with the index the parser keeps while reading bones, so a
// parent name and a slot's bone name resolve to the same bone.
int SkeletonData::FindBone(std::string_view name) const {
    for (size_t i = 0; i < Bones.size(); ++i)
        if (Bones[i].Name == name) return static_cast<int>(i);
    return -1;
}

// Sees just the first of several slots sharing a name; the parser loops over the slots itself
// where a name has to reach its duplicates.
int SkeletonData::FindSlot(std::string_view name) const {
    for (size_t i = 0; i < Slots.size(); ++i)
        if (Slots[i].Name == name) return static_cast<int>(i);
    return -1;
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const {
    for (const SkinData& s : Skins)
        if (s.Name == name) return &s;
    return nullptr;
}

// ---------------------------------------------------------------- parsing

namespace {

// A value of the wrong type counts as absent: "x": "5" is a string and gives the fallback.
float Num(const json& o, const char* key, float fallback) {
    auto it = o.find(key);
    return (it != o.end() && it->is_number()) ? it->get<float>() : fallback;
}

std::string Str(const json& o, const char* key) {
    auto it = o.find(key);
    return (it != o.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

// Holds a reference to the skeleton being filled, so it must not outlive it. Later sections look
// names up in what earlier ones have already pushed.
class Parser {
public:
    Parser(SkeletonData& d) : _d(d) {}

    void Bones(const json& arr) {
        if (!arr.is_array()) return;
        // Knows just the bones read so far, so a parent's index is smaller than its child's and
        // one pass from front to back meets parents first.
        std::unordered_map<std::string, int> index;
        for (const json& b : arr) {
            if (!b.is_object()) continue;
            BoneData bd;
            bd.Name = Str(b, "name");
            std::string parent = Str(b, "parent");
            if (!parent.empty()) {
                auto it = index.find(parent);
                // The bone is kept: its Parent stays -1, which makes it a root.
                if (it == index.end())
                    Warn("bone '" + bd.Name + "' has no earlier parent '" + parent + "'");
                else
                    bd.Parent = it->second;
            }
            bd.X = Num(b, "x", 0);
            bd.Y = Num(b, "y", 0);
            bd.Rotation = Num(b, "rotation", 0);
            bd.ScaleX = Num(b, "scaleX", 1);
            bd.ScaleY = Num(b, "scaleY", 1);
            // Read before the push_back, the size is the index this bone is about to get. The name
            // has to be used here because bd is moved from on the next line.
            index.emplace(bd.Name, static_cast<int>(_d.Bones.size()));  // first of a name wins
            _d.Bones.push_back(std::move(bd));
        }
    }

    void Slots(const json& arr) {
        if (!arr.is_array()) return;
        for (const json& s : arr) {
            if (!s.is_object()) continue;
            SlotData sd;
            sd.Name = Str(s, "name");
            std::string bone = Str(s, "bone");
            sd.Bone = _d.FindBone(bone);
            if (sd.Bone < 0) {
                // With no bones there is no index 0 to fall back on, so the slot is dropped and
                // later slots move down by one index.
                if (_d.Bones.empty()) {
                    Warn("slot '" + sd.Name + "' without bones");
                    continue;
                }
                Warn("slot '" + sd.Name + "' has unknown bone '" + bone + "'; using the root");
                sd.Bone = 0;
            }
            sd.Attachment = Str(s, "attachment");
            if (s.contains("color") && s["color"].is_string())
                sd.SetupColor = ParseHexColor(s["color"].get<std::string>());
            _d.Slots.push_back(std::move(sd));
        }
    }

    void Skins(const json& obj) {
        if (!obj.is_object()) return;
        auto add = [&](const std::string& name, const json& skin) {
            if (!skin.is_object()) return;
            SkinData sk;
            sk.Name = name;
            // One map per slot, empty where the skin has nothing for it, so that Find can index by
            // slot number. This is why slots are parsed before skins.
            sk.Slots.resize(_d.Slots.size());
            for (auto& [slotName, attachments] : skin.items()) {
                if (!attachments.is_object()) continue;
                bool found = false;
                // The loop goes on after a match: slots may share a name, and each of them gets
                // its own copy of the attachments.
                for (size_t i = 0; i < _d.Slots.size(); ++i) {
                    if (_d.Slots[i].Name != slotName) continue;
                    found = true;
                    for (auto& [attName, a] : attachments.items()) {
                        if (!a.is_object()) continue;
                        AttachmentData ad;
                        ad.Name = attName;
                        ad.SpritePath = Str(a, "sprite");
                        // Without a sprite entry the attachment's name doubles as the sprite path.
                        if (ad.SpritePath.empty()) ad.SpritePath = attName;
                        ad.X = Num(a, "x", 0);
                        ad.Y = Num(a, "y", 0);
                        ad.Rotation = Num(a, "rotation", 0);
                        ad.ScaleX = Num(a, "scaleX", 1);
                        ad.ScaleY = Num(a, "scaleY", 1);
                        ad.Width = Num(a, "width", 0);
                        ad.Height = Num(a, "height", 0);
                        sk.Slots[i].insert_or_assign(attName, std::move(ad));
                    }
                }
                if (!found) Warn("skin '" + name + "' names unknown slot '" + slotName + "'");
            }
            _d.Skins.push_back(std::move(sk));
        };
        // DefaultSkin() returns the front of the list, so "default" has to be added first; the
        // loop below then leaves it out, or it would be added twice.
        if (auto it = obj.find("default"); it != obj.end()) add("default", *it);
        for (auto& [name, skin] : obj.items())
            if (name != "default") add(name, skin);
    }

    void Animations(const json& obj) {
        if (!obj.is_object()) return;
        for (auto& [name, a] : obj.items()) {
            if (!a.is_object()) continue;
            Animation anim;
            anim.Name = name;
            // Latest key time across this animation's bone and slot timelines. It is passed by
            // reference and raised as keys are stored, then serves as the duration when the file
            // gives none.
            float last = 0;
            if (auto it = a.find("bones"); it != a.end() && it->is_object()) {
                for (auto& [boneName, tls] : it->items()) {
                    BoneTimeline bt;
                    bt.BoneIndex = _d.FindBone(boneName);
                    // Tested before the keys are read, so the key times of an unknown bone do not
                    // lengthen the animation.
                    if (bt.BoneIndex < 0) {
                        Warn("animation '" + name + "' keys unknown bone '" + boneName + "'");
                        continue;
                    }
                    if (!tls.is_object()) continue;
                    // Missing fields take the neutral value, 0 for angles and offsets and 1 for
                    // scale: a scale key with nothing but "x": 2 gives (2, 1).
                    Keys<1>(tls, "rotate", {"angle"}, {0.f}, bt.Rotate, last);
                    Keys<2>(tls, "translate", {"x", "y"}, {0.f, 0.f}, bt.Translate, last);
                    Keys<2>(tls, "scale", {"x", "y"}, {1.f, 1.f}, bt.Scale, last);
                    anim.Bones.push_back(std::move(bt));
                }
            }
            if (auto it = a.find("slots"); it != a.end() && it->is_object()) {
                for (auto& [slotName, tls] : it->items()) {
                    SlotTimeline st;
                    // Collects the index of every slot with this name, so one timeline drives them
                    // together.
                    for (size_t i = 0; i < _d.Slots.size(); ++i)
                        if (_d.Slots[i].Name == slotName) st.SlotIndices.push_back(static_cast<int>(i));
                    if (st.SlotIndices.empty()) {
                        Warn("animation '" + name + "' keys unknown slot '" + slotName + "'");
                        continue;
                    }
                    if (!tls.is_object()) continue;
                    ColorKeys(tls, st.Color, last);
                    AttachmentKeys(tls, st, last);
                    anim.Slots.push_back(std::move(st));
                }
            }
            // A missing or negative duration falls back to the last key: keys up to 1.2 give 1.2.
            // An explicit 0 is kept.
            float duration = Num(a, "duration", -1);
            anim.Duration = duration >= 0 ? duration : last;
            _d.Animations.push_back(std::move(anim));
        }
    }

private:
    template <size_t N>
    void Keys(const json& tls, const char* kind, std::array<const char*, N> fields,
              std::array<float, N> defaults, Timeline<N>& out, float& last) {
        auto it = tls.find(kind);
        if (it == tls.end() || !it->is_array()) return;
        for (const json& k : *it) {
            if (!k.is_object()) continue;
            std::array<float, N> v;
            for (size_t i = 0; i < N; ++i) v[i] = Num(k, fields[i], defaults[i]);
            Push(out, Num(k, "time", 0), v, Curve(k), last);
        }
    }

    void ColorKeys(const json& tls, Timeline<4>& out, float& last) {
        auto it = tls.find("color");
        if (it == tls.end() || !it->is_array()) return;
        for (const json& k : *it) {
            if (!k.is_object()) continue;
            // A missing or malformed colour comes back white, so the key still takes its place in
            // the timeline as a white one.
            Color c = ParseHexColor(Str(k, "color"));
            Push(out, Num(k, "time", 0), std::array<float, 4>{c.r, c.g, c.b, c.a}, Curve(k), last);
        }
    }

    void AttachmentKeys(const json& tls, SlotTimeline& st, float& last) {
        auto it = tls.find("attachment");
        if (it == tls.end() || !it->is_array()) return;
        for (const json& k : *it) {
            if (!k.is_object()) continue;
            float t = Num(k, "time", 0);
            // Times and names are parallel arrays, so both inserts use this one index, computed
            // before either array changes.
            size_t at = static_cast<size_t>(
                std::upper_bound(st.AttachmentTimes.begin(), st.AttachmentTimes.end(), t) -
                st.AttachmentTimes.begin());
            st.AttachmentTimes.insert(st.AttachmentTimes.begin() + static_cast<std::ptrdiff_t>(at), t);
            st.AttachmentNames.insert(st.AttachmentNames.begin() + static_cast<std::ptrdiff_t>(at),
                                      Str(k, "name"));
            last = std::max(last, t);
        }
    }

    // Keys are meant to come sorted; an unsorted file is sorted stably rather than sampled wrongly.
    template <size_t N>
    static void Push(Timeline<N>& tl, float t, const std::array<float, N>& v, CurveType c, float& last) {
        // upper_bound lands after keys of equal time, so ties keep their file order: with times 0
        // and 0.5, a key at 0.2 goes to index 1 and another at 0.5 to index 2. Sorted input simply
        // appends.
        size_t at =
            static_cast<size_t>(std::upper_bound(tl.Times.begin(), tl.Times.end(), t) - tl.Times.begin());
        auto off = static_cast<std::ptrdiff_t>(at);
        // Times, Values and Curves share their indices, so the three must grow at the same
        // position.
        tl.Times.insert(tl.Times.begin() + off, t);
        tl.Values.insert(tl.Values.begin() + off, v);
        tl.Curves.insert(tl.Curves.begin() + off, c);
        last = std::max(last, t);
    }

    // Anything other than "stepped", a missing curve included, is linear.
    static CurveType Curve(const json& k) {
        return Str(k, "curve") == "stepped" ? CurveType::Stepped : CurveType::Linear;
    }

    void Warn(const std::string& what) { Log::Info("skeleton '" + _d.Name + "': " + what); }

    SkeletonData& _d;
};

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const json& j, std::string_view fallbackName) {
    auto d = std::make_shared<SkeletonData>();
    d->Name = std::string(fallbackName);
    if (!j.is_object()) {
        Log::Info("skeleton '" + d->Name + "': not a JSON object");
        return d;
    }
    // Settled before parsing starts, because the parser's warnings quote the name.
    if (std::string n = Str(j, "name"); !n.empty()) d->Name = n;
    Parser p(*d);
    if (auto it = j.find("bones"); it != j.end()) p.Bones(*it);
    if (auto it = j.find("slots"); it != j.end()) p.Slots(*it);
    if (auto it = j.find("skins"); it != j.end()) p.Skins(*it);
    if (auto it = j.find("animations"); it != j.end()) p.Animations(*it);
    if (auto it = j.find("meta"); it != j.end()) d->Meta = *it;
    return d;
}

}  // namespace qv
