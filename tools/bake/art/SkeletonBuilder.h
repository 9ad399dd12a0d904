#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace qv::bake {

using Json = nlohmann::ordered_json;

/// Assembles one skeleton file (bones, slots, default skin, animations, meta) in the baked format. Values are
/// in world units and degrees, y up; keys must be added in time order per timeline.
class SkeletonBuilder {
public:
    /// A handle on one animation under construction; valid while its builder stays where it is.
    class Animation {
    public:
        Animation& Rotate(const std::string& bone, double time, double angle, bool stepped = false);
        Animation& Translate(const std::string& bone, double time, double x, double y, bool stepped = false);
        Animation& Scale(const std::string& bone, double time, double x, double y, bool stepped = false);
        /// Slot colour key, "RRGGBBAA".
        Animation& Color(const std::string& slot, double time, const std::string& rgba, bool stepped = false);
        /// Slot attachment key; nullopt hides the slot.
        Animation& Attach(const std::string& slot, double time, const std::optional<std::string>& name);

    private:
        friend class SkeletonBuilder;
        Animation(Json& doc, std::string name) : _doc(&doc), _name(std::move(name)) {}
        Json& Timeline(const char* group, const std::string& owner, const char* kind);
        Json* _doc;
        std::string _name;
    };

    explicit SkeletonBuilder(std::string name);

    const std::string& Name() const { return _name; }
    /// Adds a bone; `parent` empty for the root. Parents must be added first.
    void Bone(const std::string& name, const std::string& parent, double x, double y, double rotation = 0.0,
              double scaleX = 1.0, double scaleY = 1.0);
    /// Adds a slot at the front of the draw order so far (later slots draw over earlier ones).
    void Slot(const std::string& name, const std::string& bone, const std::optional<std::string>& attachment,
              const std::string& color = "FFFFFFFF");
    /// Adds an attachment of the default skin: `sprite` centred at (x, y) in the bone's space, w × h units;
    /// scaleX −1 mirrors it.
    void Attachment(const std::string& slot, const std::string& name, const std::string& sprite, double x,
                    double y, double w, double h, double rotation = 0.0, double scaleX = 1.0);
    /// The named animation, created with `duration` seconds on first use.
    Animation Anim(const std::string& name, double duration);
    /// Free-form data for the game (collider, muzzles, hit zones …).
    Json& Meta() { return _doc["meta"]; }

    /// The finished document; checked by ValidateSkeleton before it is returned.
    const Json& Document() const { return _doc; }

private:
    std::string _name;
    Json _doc;
};

/// Checks a skeleton document against the format: parents before children, slots on known bones, setup
/// attachments present in the skin, every attachment sprite known to `spriteExists`, timelines on known bones
/// and slots with keys in time order. Throws std::runtime_error naming the first fault.
void ValidateSkeleton(const Json& doc, const std::function<bool(const std::string&)>& spriteExists);

/// Rounds to 4 decimals so the files stay readable.
double Round4(double v);

}  // namespace qv::bake
