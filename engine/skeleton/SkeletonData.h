#pragma once
// The shared, read-only description of a skeleton: bones with their setup pose, slots in draw order, the
// attachments of each skin, the animations and the free-form "meta" data the game's templates read.
#include "engine/core/Math.h"
#include "engine/skeleton/Animation.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct BoneData {
    std::string Name;
    /// Index of the parent in SkeletonData::Bones (always before this bone), or -1 for a root bone.
    int Parent = -1;
    /// Setup pose relative to the parent: world units, degrees counter-clockwise.
    float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
};

/// A sprite placed in a bone's space: centred at (X, Y), rotated and scaled, stretched to Width × Height
/// units.
struct AttachmentData {
    std::string Name;
    std::string SpritePath;
    float X = 0, Y = 0, Rotation = 0, ScaleX = 1, ScaleY = 1;
    float Width = 0, Height = 0;
};

struct SlotData {
    std::string Name;
    int Bone = 0;
    /// Attachment shown in the setup pose; empty for none.
    std::string Attachment;
    Color SetupColor = Color::White();
};

/// A skin maps, per slot index, attachment names to attachments.
struct SkinData {
    std::string Name;
    std::vector<std::map<std::string, AttachmentData, std::less<>>> Slots;
    /// The attachment of that name for slot index, or null.
    const AttachmentData* Find(int slot, std::string_view name) const;
};

class SkeletonData {
public:
    std::string Name;
    /// Parent before child.
    std::vector<BoneData> Bones;
    /// Draw order: first drawn first (at the back). Names may repeat.
    std::vector<SlotData> Slots;
    /// "default" first when present.
    std::vector<SkinData> Skins;
    std::vector<Animation> Animations;
    /// Free-form data for the game (collider box, muzzles, eye slot name …); null when absent.
    nlohmann::json Meta;

    /// The shared data of Skeletons/<name>.json under the current engine's asset root, cached per engine and
    /// looked up without regard to case. A missing or broken file gives an empty skeleton (never null).
    static std::shared_ptr<const SkeletonData> Load(std::string_view name);
    /// Builds data from parsed JSON in the baked format. Malformed parts are skipped with a developer-log
    /// line.
    static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& json,
                                                  std::string_view fallbackName = {});

    /// The animation of that exact name, or null.
    const Animation* FindAnimation(std::string_view name) const;
    /// Index of the first bone / slot of that exact name, or -1.
    int FindBone(std::string_view name) const;
    int FindSlot(std::string_view name) const;
    const SkinData* FindSkin(std::string_view name) const;
    const SkinData* DefaultSkin() const { return Skins.empty() ? nullptr : &Skins.front(); }
    bool Empty() const { return Bones.empty(); }
};

/// Parses "RRGGBBAA" or "RRGGBB" (alpha 1); anything else gives white.
Color ParseHexColor(std::string_view hex);

}  // namespace qv
