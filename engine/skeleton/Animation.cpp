/*
 * Turns keyed values into a pose. Animation::Apply samples each timeline at one time and writes
 * the results over the skeleton's bones and slots, combining bone values with the setup pose. A
 * timeline with no key at or before that time writes nothing, so what was posed earlier shows
 * through.
 */
#include "engine/skeleton/Animation.h"

#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace qv {

float LerpAngle(float from, float to, float t) {
    float d = to - from;
    // From 350 to 10, d is -340 and the floor gives -1, so d becomes 20; halfway the result is
    // 360, not wrapped back to 0.
    d -= 360.f * std::floor((d + 180.f) / 360.f);  // into [-180, 180)
    return from + d * t;
}

namespace {
/// Index of the last time at or before t; times.size() when t is before the first.
size_t LastKeyAtOrBefore(const std::vector<float>& times, float t) {
    auto it = std::upper_bound(times.begin(), times.end(), t);
    if (it == times.begin()) return times.size();
    return static_cast<size_t>(it - times.begin()) - 1;
}
}  // namespace

template <size_t N>
bool Timeline<N>::Sample(float t, std::array<float, N>& out, bool rotation) const {
    size_t i = LastKeyAtOrBefore(Times, t);
    if (i >= Times.size()) return false;
    if (i + 1 == Times.size() || Curves[i] == CurveType::Stepped) {
        out = Values[i];
        return true;
    }
    float span = Times[i + 1] - Times[i];
    // With keys at 1 and 3, t = 1.5 gives f = 0.25.
    float f = span > 0 ? (t - Times[i]) / span : 1.f;
    for (size_t k = 0; k < N; ++k) {
        out[k] = (rotation && k == 0) ? LerpAngle(Values[i][k], Values[i + 1][k], f)
                                      : Lerp(Values[i][k], Values[i + 1][k], f);
    }
    return true;
}

// Sample is defined in this file, so a timeline of another size needs its own line here to link.
template struct Timeline<1>;
template struct Timeline<2>;
template struct Timeline<4>;

void Animation::Apply(Skeleton& skeleton, float t) const {
    auto& bones = skeleton._bones;
    for (const BoneTimeline& tl : Bones) {
        if (tl.BoneIndex < 0 || static_cast<size_t>(tl.BoneIndex) >= bones.size()) continue;
        Bone& bone = bones[static_cast<size_t>(tl.BoneIndex)];
        const BoneData& setup = *bone._data;
        std::array<float, 1> r;
        // This overwrites a fixed rotation as well; Skeleton::ApplyOverrides has to run afterwards
        // to restore it.
        if (tl.Rotate.Sample(t, r, true)) bone._rotation = setup.Rotation + r[0];
        std::array<float, 2> v;
        if (tl.Translate.Sample(t, v)) {
            bone._x = setup.X + v[0];
            bone._y = setup.Y + v[1];
        }
        if (tl.Scale.Sample(t, v)) {
            bone._scaleX = setup.ScaleX * v[0];
            bone._scaleY = setup.ScaleY * v[1];
        }
    }
    auto& slots = skeleton._slots;
    for (const SlotTimeline& tl : Slots) {
        std::array<float, 4> c;
        bool hasColor = tl.Color.Sample(t, c);
        size_t a = LastKeyAtOrBefore(tl.AttachmentTimes, t);
        bool hasAttachment = a < tl.AttachmentTimes.size();
        for (int index : tl.SlotIndices) {
            if (index < 0 || static_cast<size_t>(index) >= skeleton._slotOfData.size()) continue;
            // Slot keys use data indices, while _slots leaves out slots without a valid bone.
            int at = skeleton._slotOfData[static_cast<size_t>(index)];
            if (at < 0) continue;
            Slot& slot = slots[static_cast<size_t>(at)];
            if (hasColor) slot._color = {c[0], c[1], c[2], c[3]};
            if (hasAttachment) slot.SetAttachment(tl.AttachmentNames[a]);
        }
    }
    skeleton.MarkDirty();
}

}  // namespace qv
