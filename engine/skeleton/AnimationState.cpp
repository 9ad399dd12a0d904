/*
 * Keeps one playing entry per track and turns elapsed time into a pose. Update moves the track
 * times and reports completions; Apply then rebuilds the skeleton's pose from those times without
 * changing them. Entries point at animations inside the shared skeleton data, which the state
 * keeps alive.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace qv {

namespace {
// Gives functions that return a reference a string that outlives the call.
const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}
}  // namespace

const std::string& TrackEntry::Name() const { return Anim ? Anim->Name : EmptyName(); }

float TrackEntry::AnimationTime() const {
    float d = Duration();
    if (d <= 0) return 0;
    if (!Loop) return TrackTime < d ? TrackTime : d;
    float t = std::fmod(TrackTime, d);
    // fmod keeps the sign of the time: with d = 2, -0.5 stays -0.5 and is shifted to 1.5.
    return t < 0 ? t + d : t;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : _data(std::move(data)) {}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* anim = _data ? _data->FindAnimation(name) : nullptr;
    if (!anim) {
        std::string what = "skeleton '" + (_data ? _data->Name : std::string()) + "' has no animation '" +
                           std::string(name) + "'";
        Log::Once(what, what);
        return nullptr;
    }
    return SetAnimation(track, anim, loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation* animation, bool loop) {
    if (!animation || track < 0) return nullptr;
    // Growing to reach the track leaves null entries in between: track 2 on an empty state makes
    // three places, the first two null, so loops over _tracks have to skip nulls.
    if (static_cast<size_t>(track) >= _tracks.size()) _tracks.resize(static_cast<size_t>(track) + 1);
    // A fresh entry even for the animation already playing, so time, speed and handlers start from
    // their defaults.
    auto entry = std::make_shared<TrackEntry>();
    entry->Anim = animation;
    entry->Track = track;
    entry->Loop = loop;
    _tracks[static_cast<size_t>(track)] = entry;
    return entry.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= _tracks.size()) return nullptr;
    return _tracks[static_cast<size_t>(track)].get();
}

void AnimationState::ClearTracks() { _tracks.clear(); }

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<size_t>(track) < _tracks.size())
        _tracks[static_cast<size_t>(track)].reset();
}

const std::string& AnimationState::CurrentName(int track) const {
    TrackEntry* e = GetCurrent(track);
    return e ? e->Name() : EmptyName();
}

float AnimationState::CurrentDuration(int track) const {
    TrackEntry* e = GetCurrent(track);
    return e ? e->Duration() : 0;
}

void AnimationState::Update(float dt) {
    // Advance everything first, then call back: a handler that replaces a track cannot make another
    // track skip or repeat its step. Holding shared pointers keeps replaced entries alive meanwhile.
    std::vector<std::shared_ptr<TrackEntry>> completed;
    for (auto& e : _tracks) {
        if (!e) continue;
        float before = e->TrackTime, step = dt * TimeScale * e->TimeScale;
        e->TrackTime += step;
        float d = e->Duration();
        if (e->Loop) {
            // Compares whole cycles: with d = 2, going from 1.9 to 2.1 raises the count from 0 to
            // 1. Running backwards never raises it.
            if (d > 0 && std::floor(e->TrackTime / d) > std::floor(before / d)) completed.push_back(e);
        } else if (!e->_completeFired && e->TrackTime >= d && step > 0) {
            // Kept set, since a finished entry stays past its end on later updates.
            e->_completeFired = true;
            completed.push_back(e);
        }
    }
    for (auto& e : completed) {
        if (e->OnComplete) e->OnComplete(*e);
        if (Complete) Complete(*e);
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Starting from the setup pose drops whatever earlier animations or manual slot changes left
    // on parts that no track keys now.
    skeleton.SetToSetupPose();
    for (const auto& e : _tracks)
        if (e && e->Anim) e->Anim->Apply(skeleton, e->AnimationTime());
    skeleton.ApplyOverrides();
}

void AnimationState::HashState(StateHasher& h) const {
    h.Add(TimeScale);
    h.Add(static_cast<uint64_t>(_tracks.size()));
    for (const auto& e : _tracks) {
        h.Add(e != nullptr);
        if (!e) continue;
        h.Add(std::string_view(e->Name()));
        h.Add(e->TrackTime);
        h.Add(e->Loop);
        h.Add(e->TimeScale);
    }
}

}  // namespace qv
