#pragma once
// Checked, generational handles to tweens. A handle outlives its tween safely: once the tween has
// finished or was killed and its slot reused, the handle reads invalid and every call on it is a no-op.
#include "engine/tween/Tweener.h"

#include <cstdint>
#include <functional>

namespace qv {

class Sequence;

/// Copyable value; an empty handle is valid to hold and to call (nothing happens). Setters chain.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint64_t system, uint32_t index, uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    /// The tween while it is held by the current engine's tween system, else null. Do not keep it.
    Tweener* Get() const;
    /// The tween still exists (it may have completed during this frame's update).
    bool IsValid() const { return Get() != nullptr; }
    explicit operator bool() const { return IsValid(); }
    /// Exists, not killed and not complete.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    bool operator==(const TweenHandle& o) const = default;

    // ---- options (chainable)
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetRelative(bool relative = true);
    /// unscaled = true: the tween runs on unscaled frame time (UI while the game is frozen).
    TweenHandle& SetUpdate(bool unscaled);
    TweenHandle& SetTarget(Object* target);
    /// Explicit start value instead of the value at start (ignored if its type does not fit).
    TweenHandle& From(TweenValue value);
    TweenHandle& OnStart(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    TweenHandle& OnStepComplete(std::function<void()> fn);
    TweenHandle& OnComplete(std::function<void()> fn);

    // ---- control
    void Play();
    void Pause();
    void Rewind();
    void Restart();
    void Complete();
    /// Stops it; with complete = true it first jumps to its end (end value, callbacks). Empty: no-op.
    void Kill(bool complete = false);

    uint64_t SystemId() const { return _system; }
    uint32_t Index() const { return _index; }
    uint32_t Generation() const { return _generation; }

private:
    template <class F>
    TweenHandle& With(F&& f) {
        if (Tweener* t = Get()) f(*t);
        return *this;
    }
    uint64_t _system = 0;
    uint32_t _index = 0, _generation = 0;
};

/// A handle to a Sequence; the builder calls chain and return the sequence.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const TweenHandle& h) : TweenHandle(h) {}

    Sequence* GetSequence() const;
    /// Adds the tween after everything so far (see Sequence for what cannot be added).
    SequenceHandle& Append(const TweenHandle& tween);
    /// Adds the tween together with the tween added last.
    SequenceHandle& Join(const TweenHandle& tween);
    /// Adds the tween at `time` seconds into the sequence.
    SequenceHandle& Insert(float time, const TweenHandle& tween);
    SequenceHandle& Prepend(const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> fn);
    SequenceHandle& InsertCallback(float time, std::function<void()> fn);
};

}  // namespace qv
