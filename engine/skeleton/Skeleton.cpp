/*
 * Builds a posed instance from shared skeleton data and answers where its bones are. Poses are
 * written as local values and mark the matrices dirty; the next read of a bone's matrix recomputes
 * all of them in one pass. Those matrices stay in skeleton space, and the root transform is
 * multiplied in on each world-space read, so moving the owner needs no recompute.
 */
#include "engine/skeleton/Skeleton.h"

#include "engine/core/StateHasher.h"

#include <cmath>

namespace qv {

namespace {
float AxisAngle(const Affine2& m) { return std::atan2(m.b, m.a) * kRad2Deg; }
// A negative determinant means the axes are mirrored, which is reported on y: a = 2, d = -3, b = c
// = 0 gives (2, -3).
Vec2 AxisLengths(const Affine2& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    return {sx, (m.a * m.d - m.b * m.c) < 0 ? -sy : sy};
}
}  // namespace

// ---------------------------------------------------------------- Bone

void Bone::SetRotation(float degrees) {
    _rotationOverride = degrees;
    _rotation = degrees;
    _skeleton->MarkDirty();
}

// _rotation keeps the fixed angle until the bones are posed again.
void Bone::ClearRotation() { _rotationOverride.reset(); }

const Affine2& Bone::SkeletonMatrix() const {
    _skeleton->EnsureWorld();
    return _matrix;
}
Vec2 Bone::SkeletonPosition() const {
    const Affine2& m = SkeletonMatrix();
    return {m.tx, m.ty};
}
float Bone::SkeletonRotation() const { return AxisAngle(SkeletonMatrix()); }
Vec2 Bone::SkeletonScale() const { return AxisLengths(SkeletonMatrix()); }

Affine2 Bone::WorldMatrix() const { return _skeleton->RootMatrix() * SkeletonMatrix(); }
Vec2 Bone::WorldPosition() const {
    Affine2 m = WorldMatrix();
    return {m.tx, m.ty};
}
float Bone::WorldRotation() const { return AxisAngle(WorldMatrix()); }
Vec2 Bone::WorldScale() const { return AxisLengths(WorldMatrix()); }

// ---------------------------------------------------------------- Slot

void Slot::SetAttachment(std::string_view name) {
    _attachment = name.empty() ? nullptr : _skeleton->FindAttachment(_index, name);
}

// ---------------------------------------------------------------- Skeleton

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {
    if (!_data) _data = std::make_shared<SkeletonData>();
    _skin = _data->DefaultSkin();
    // Sized once, before pointers to its elements are taken; growing the list later would leave
    // _parent and _bone dangling.
    _bones.resize(_data->Bones.size());
    for (size_t i = 0; i < _bones.size(); ++i) {
        Bone& b = _bones[i];
        b._data = &_data->Bones[i];
        b._skeleton = this;
        int p = b._data->Parent;
        // A parent has to come earlier in the list, otherwise the bone counts as a root.
        // EnsureWorld relies on this order.
        b._parent = (p >= 0 && static_cast<size_t>(p) < i) ? &_bones[static_cast<size_t>(p)] : nullptr;
    }
    _slots.reserve(_data->Slots.size());
    _slotOfData.assign(_data->Slots.size(), -1);
    for (size_t i = 0; i < _data->Slots.size(); ++i) {
        int bone = _data->Slots[i].Bone;
        if (bone < 0 || static_cast<size_t>(bone) >= _bones.size())
            continue;  // only hand-built data can do this
        // If the second of three data slots has no valid bone, the map becomes 0, -1, 1.
        _slotOfData[i] = static_cast<int>(_slots.size());
        Slot& s = _slots.emplace_back();
        s._data = &_data->Slots[i];
        s._skeleton = this;
        // The data index, not the place in _slots, since attachments are looked up by data slot.
        s._index = static_cast<int>(i);
        s._bone = &_bones[static_cast<size_t>(bone)];
    }
    SetToSetupPose();
}

Bone* Skeleton::FindBone(std::string_view name) {
    for (Bone& b : _bones)
        if (b.Name() == name) return &b;
    return nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    for (Slot& s : _slots)
        if (s.Name() == name) return &s;
    return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
    const SkinData* skin = _data->FindSkin(name);
    if (!skin) return false;
    _skin = skin;
    // Looks up what is shown again by name; a name found in neither the new skin nor the default
    // one leaves the slot empty.
    for (Slot& s : _slots)
        if (s._attachment) s.SetAttachment(std::string(s._attachment->Name));
    return true;
}

const AttachmentData* Skeleton::FindAttachment(int slot, std::string_view name) const {
    if (_skin)
        if (const AttachmentData* a = _skin->Find(slot, name)) return a;
    const SkinData* def = _data->DefaultSkin();
    return (def && def != _skin) ? def->Find(slot, name) : nullptr;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : _bones) {
        const BoneData& d = *b._data;
        b._x = d.X;
        b._y = d.Y;
        b._rotation = b._rotationOverride.value_or(d.Rotation);
        b._scaleX = d.ScaleX;
        b._scaleY = d.ScaleY;
    }
    MarkDirty();
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& s : _slots) {
        s._color = s._data->SetupColor;
        // Resolved through the current skin, so a skin switch survives the reset.
        s.SetAttachment(s._data->Attachment);
    }
}

void Skeleton::ApplyOverrides() {
    for (Bone& b : _bones)
        if (b._rotationOverride) b._rotation = *b._rotationOverride;
    MarkDirty();
}

void Skeleton::UpdateWorldTransform() {
    _worldDirty = true;
    EnsureWorld();
}

void Skeleton::EnsureWorld() const {
    if (!_worldDirty) return;
    for (const Bone& b : _bones) {
        Affine2 local = Affine2::TRS({b._x, b._y}, b._rotation, {b._scaleX, b._scaleY});
        // The parent's matrix was computed earlier in this same pass.
        b._matrix = b._parent ? b._parent->_matrix * local : local;
    }
    _worldDirty = false;
}

void Skeleton::SetRoot(Transform* root, float unitScale) {
    _root = root;
    _unitScale = unitScale;
}

Affine2 Skeleton::RootMatrix() const {
    Affine2 scale{_unitScale, 0, 0, _unitScale, 0, 0};
    // Read right to left: a point is scaled first, then placed by the transform. With a scale of
    // 100, x = 2 becomes 200 in the transform's local space.
    if (Transform* t = _root.Get()) return t->LocalToWorld() * scale;
    return scale;
}

void Skeleton::HashState(StateHasher& h) const {
    for (const Bone& b : _bones) {
        // The flag tells a bone without an override from one fixed at 0. Animated bone values are
        // left out, as they follow from the tracks that AnimationState hashes.
        h.Add(b._rotationOverride.has_value());
        if (b._rotationOverride) h.Add(*b._rotationOverride);
    }
    for (const Slot& s : _slots) {
        h.Add(s._attachment ? std::string_view(s._attachment->Name) : std::string_view());
        h.Add(s._color.r);
        h.Add(s._color.g);
        h.Add(s._color.b);
        h.Add(s._color.a);
    }
}

}  // namespace qv
