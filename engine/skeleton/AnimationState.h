#pragma once
// Which animation plays on which track, how far it has got, and when a play-once animation has finished.
#include "engine/skeleton/SkeletonData.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Skeleton;
class StateHasher;

/// One animation playing on a track. Owned by the AnimationState; a pointer to it stays valid until its
/// track is set, cleared or the state is destroyed.
struct TrackEntry {
    const Animation* Anim = nullptr;
    int Track = 0;
    bool Loop = false;
    /// Seconds played so far (unwrapped), already multiplied by both time scales.
    float TrackTime = 0;
    /// Speed of this entry on top of the state's time scale.
    float TimeScale = 1;
    /// Called each time the animation reaches its end: every cycle when looped, once when played once.
    std::function<void(TrackEntry&)> OnComplete;

    const std::string& Name() const;
    float Duration() const { return Anim ? Anim->Duration : 0; }
    /// Time the pose is sampled at: wrapped when looped, held at the end when played once.
    float AnimationTime() const;
    /// A play-once animation that has reached its end (it holds its last pose).
    bool IsComplete() const { return !Loop && TrackTime >= Duration(); }

private:
    friend class AnimationState;
    bool _completeFired = false;
};

class AnimationState {
public:
    /// Plays animations of data (null: no animations at all).
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    /// Starts the named animation from its beginning on track (0 and up), looped or once. An unknown name
    /// returns null and leaves every track as it was (the caller decides, e.g. ClearTracks).
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    /// Same with an animation of this state's data (null returns null).
    TrackEntry* SetAnimation(int track, const Animation* animation, bool loop);
    /// What plays on track, or null.
    TrackEntry* GetCurrent(int track) const;
    /// Stops every track; the next pose is the setup pose.
    void ClearTracks();
    void ClearTrack(int track);

    /// Name of the animation on track, or "" when none.
    const std::string& CurrentName(int track = 0) const;
    /// Duration in seconds of the animation on track, 0 when none.
    float CurrentDuration(int track = 0) const;

    /// Advances every track by dt × TimeScale seconds and then calls completion handlers (the entry's
    /// own, then Complete). Handlers may set or clear tracks.
    void Update(float dt);
    /// Poses skeleton from its setup pose: tracks in ascending order (a higher track overrides keys of a
    /// lower one), then the bones' rotation overrides.
    void Apply(Skeleton& skeleton) const;

    /// Multiplies every track's speed; 0 freezes.
    float TimeScale = 1;
    /// Called after an entry's own OnComplete for any completion.
    std::function<void(TrackEntry&)> Complete;

    const std::shared_ptr<const SkeletonData>& Data() const { return _data; }
    /// Tracks, name and time of what plays, for determinism checks.
    void HashState(StateHasher& h) const;

private:
    std::shared_ptr<const SkeletonData> _data;
    std::vector<std::shared_ptr<TrackEntry>> _tracks;
};

}  // namespace qv
