#pragma once
// A named skeletal animation: keyed timelines of bone rotation, translation and scale and of slot colour and
// attachment, sampled at any time in seconds.
#include "engine/core/Math.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace qv {

class Skeleton;

/// How a key blends into the next one.
enum class CurveType { Linear, Stepped };

/// Keys of N floats, sorted by time. Before the first key a timeline leaves the pose alone (the setup value);
/// after the last key it holds the last value.
template <size_t N>
struct Timeline {
    std::vector<float> Times;
    std::vector<std::array<float, N>> Values;
    std::vector<CurveType> Curves;

    bool Empty() const { return Times.empty(); }
    /// Value at time t into out; false (out untouched) when empty or t is before the first key.
    /// rotation: interpolate component 0 as an angle, the shorter way round.
    bool Sample(float t, std::array<float, N>& out, bool rotation = false) const;
};

/// The keys of one bone. Values are relative to the setup pose: angles and offsets are added, scales
/// multiply.
struct BoneTimeline {
    int BoneIndex = -1;
    Timeline<1> Rotate;
    Timeline<2> Translate;
    Timeline<2> Scale;
};

/// The keys of one slot name (every slot of that name follows them). Colours replace the setup colour;
/// an attachment key of "" shows nothing. Attachment keys always step.
struct SlotTimeline {
    std::vector<int> SlotIndices;
    Timeline<4> Color;
    std::vector<float> AttachmentTimes;
    std::vector<std::string> AttachmentNames;
};

class Animation {
public:
    std::string Name;
    /// Seconds; the last key's time unless the data gives one.
    float Duration = 0;
    std::vector<BoneTimeline> Bones;
    std::vector<SlotTimeline> Slots;

    /// Poses the skeleton at time t seconds (already wrapped or clamped by the caller): keyed bone and slot
    /// values are overwritten, everything else is left as it is.
    void Apply(Skeleton& skeleton, float t) const;
};

/// Interpolates angles in degrees the shorter way round (a 350° → 10° blend passes 0°).
float LerpAngle(float from, float to, float t);

}  // namespace qv
