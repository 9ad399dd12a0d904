#pragma once
// One posed instance of a SkeletonData: bones with local and world transforms, slots with their current
// attachment and colour. Skeleton space is the owning object's local space (the root follows its Transform).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/SkeletonData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

class Skeleton;
class StateHasher;

class Bone {
public:
    const BoneData& Data() const { return *_data; }
    const std::string& Name() const { return _data->Name; }
    /// The parent bone, or null for a root bone.
    Bone* Parent() const { return _parent; }

    /// Local pose relative to the parent (world units, degrees), as animated this frame.
    float X() const { return _x; }
    float Y() const { return _y; }
    float Rotation() const { return _rotation; }
    float ScaleX() const { return _scaleX; }
    float ScaleY() const { return _scaleY; }

    /// Fixes the local rotation in degrees over whatever the animation says, until ClearRotation; takes
    /// effect at once and survives every later animation step.
    void SetRotation(float degrees);
    /// Gives the rotation back to the animation (from the next pose).
    void ClearRotation();
    bool HasRotationOverride() const { return _rotationOverride.has_value(); }

    /// Bone-to-skeleton transform (skeleton space).
    const Affine2& SkeletonMatrix() const;
    /// Origin, x-axis angle (degrees) and axis lengths in skeleton space.
    Vec2 SkeletonPosition() const;
    float SkeletonRotation() const;
    Vec2 SkeletonScale() const;

    /// Bone-to-world transform through the skeleton's root transform.
    Affine2 WorldMatrix() const;
    /// Origin in world space (e.g. where a hand sprite is placed).
    Vec2 WorldPosition() const;
    /// Angle of the bone's x axis in world space, degrees counter-clockwise.
    float WorldRotation() const;
    /// Lengths of the bone's axes in world space (y negative when the bone is mirrored).
    Vec2 WorldScale() const;

private:
    friend class Skeleton;
    friend class Animation;
    const BoneData* _data = nullptr;
    Skeleton* _skeleton = nullptr;
    Bone* _parent = nullptr;
    float _x = 0, _y = 0, _rotation = 0, _scaleX = 1, _scaleY = 1;
    std::optional<float> _rotationOverride;
    mutable Affine2 _matrix{};
};

class Slot {
public:
    const SlotData& Data() const { return *_data; }
    const std::string& Name() const { return _data->Name; }
    Bone& GetBone() const { return *_bone; }
    /// The attachment shown now, or null.
    const AttachmentData* Attachment() const { return _attachment; }
    /// Shows the named attachment of the skeleton's skin (empty or unknown: none). Kept until the next pose.
    void SetAttachment(std::string_view name);
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

private:
    friend class Skeleton;
    friend class Animation;
    const SlotData* _data = nullptr;
    Skeleton* _skeleton = nullptr;
    Bone* _bone = nullptr;
    int _index = 0;
    const AttachmentData* _attachment = nullptr;
    Color _color = Color::White();
};

/// Not copyable or movable (bones and slots point into it); hold it by value in its owner or by unique_ptr.
class Skeleton {
public:
    /// Poses a new instance in the setup pose. Null data gives an empty skeleton.
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;

    const SkeletonData& Data() const { return *_data; }
    const std::shared_ptr<const SkeletonData>& DataPtr() const { return _data; }

    std::vector<Bone>& Bones() { return _bones; }
    const std::vector<Bone>& Bones() const { return _bones; }
    /// In draw order; walk these to find every slot of a name (a later one wins for such callers).
    std::vector<Slot>& Slots() { return _slots; }
    const std::vector<Slot>& Slots() const { return _slots; }
    /// First bone / slot of that name, or null.
    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    Bone* RootBone() { return _bones.empty() ? nullptr : &_bones.front(); }

    /// Switches the skin attachments are looked up in (the default skin is the fallback); unknown: false.
    bool SetSkin(std::string_view name);

    /// Bones back to their setup pose (rotation overrides stay), slots to their setup attachment and colour.
    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    /// Re-applies rotation overrides after an animation has posed the bones.
    void ApplyOverrides();
    /// Recomputes every bone's skeleton-space matrix now (otherwise done on the first read after a change).
    void UpdateWorldTransform();

    /// The transform whose space is skeleton space, scaled by unitScale (1 in the world; canvas units per
    /// skeleton unit in the UI). Null: skeleton space is world space.
    void SetRoot(Transform* root, float unitScale = 1);
    /// Skeleton-to-world transform.
    Affine2 RootMatrix() const;

    /// Adds the pose-defining values (overrides, slot attachments and colours) to a state hash.
    void HashState(StateHasher& h) const;

    /// The attachment named for slot index in the current skin, then the default skin; null if none.
    const AttachmentData* FindAttachment(int slot, std::string_view name) const;

private:
    friend class Bone;
    friend class Animation;
    void MarkDirty() { _worldDirty = true; }
    void EnsureWorld() const;

    std::shared_ptr<const SkeletonData> _data;
    std::vector<Bone> _bones;
    std::vector<Slot> _slots;
    std::vector<int> _slotOfData;  // index in _slots of each data slot, -1 if it has no valid bone
    const SkinData* _skin = nullptr;
    Ref<Transform> _root;
    float _unitScale = 1;
    mutable bool _worldDirty = true;
};

}  // namespace qv
