#pragma once
// The timing core every tween, sequence and shake shares: delay, loops and their legs, the ease,
// callbacks, pause, rewind, complete and kill. Subclasses only say how to read the start value
// (Startup) and how to show a normalised moment of a leg (Update, which applies the ease).
//
// Time flows through Step(dt): the delay is consumed first, then legs (one leg per loop); a leg that
// ends inside the step hands its overflow to the next one, and a tween that completes hands the rest
// back to its caller, so a long frame loses no time.
#include "engine/core/Object.h"
#include "engine/core/Watch.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace qv {

class Sequence;
class StateHasher;

/// How a tween with several loops plays each new loop: from the start again, or back and forth.
enum class LoopType : uint8_t { Restart, Yoyo };

/// Owned by the TweenSystem (reach it through a TweenHandle); a tween placed in a sequence is driven
/// by that sequence. All calls on the main thread. Tweens live in the tween pool (see TweenPool.h).
class Tweener : public detail::TweenPooled {
public:
    explicit Tweener(float duration);
    virtual ~Tweener();
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    // ---- options; timing options of a tween inside a sequence are fixed when it is added
    /// Seconds to wait before the first loop; only before the tween has started.
    void SetDelay(float seconds);
    void SetEase(Ease ease, float overshoot = DEFAULT_OVERSHOOT);
    /// loops: number of legs (1 = play once), -1 = endless (once inside a sequence).
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value; only before the tween has started.
    void SetRelative(bool relative);
    /// Advance on unscaled frame time (runs while the game's time scale is 0).
    void SetUnscaled(bool unscaled);
    /// The object whose life bounds the tween: once it is destroyed the tween dies without callbacks.
    void SetTarget(Object* target);
    /// Uses `value` as the start instead of reading the target; false when the type does not fit.
    virtual bool SetFrom(const TweenValue& /*value*/) { return false; }

    /// Called when the delay has passed and the start value is taken (again after a Rewind).
    void OnStart(std::function<void()> fn);
    /// Called after every step that wrote a value.
    void OnUpdate(std::function<void()> fn);
    /// Called at the end of every leg (each loop, each way of a yo-yo).
    void OnStepComplete(std::function<void()> fn);
    /// Called once, after the last leg.
    void OnComplete(std::function<void()> fn);

    // ---- control (ignored on a tween inside a sequence, except Kill)
    void Play();
    void Pause();
    /// Back to the start value and the start of the delay, paused.
    void Rewind();
    /// Rewind and play.
    void Restart();
    /// Jumps to the end: end value (start value after an even number of yo-yo legs), every callback
    /// on the way. An endless tween ends after its current leg.
    void Complete();
    /// Stops for good; with complete = true completes first. A killed tween never calls back.
    void Kill(bool complete = false);

    // ---- state
    bool IsKilled() const { return _killed; }
    bool IsComplete() const { return _complete; }
    /// Neither killed nor complete.
    bool IsActive() const { return !_killed && !_complete; }
    bool IsPlaying() const { return _playing && IsActive(); }
    /// True once the delay has passed and the start value was taken.
    bool IsStarted() const { return _started; }
    bool IsNested() const { return _parent != nullptr; }
    Object* Target() const { return _target.Get(); }
    bool HasTarget() const { return _hasTarget; }
    float Duration() const { return _duration; }
    float Delay() const { return _delay; }
    int Loops() const { return _loops; }
    int CompletedLoops() const { return _completedLoops; }
    /// Seconds played of the current leg.
    float LegPosition() const { return _legPos; }
    /// Seconds played since creation, delay included.
    double Elapsed() const {
        return static_cast<double>(_delayElapsed) + static_cast<double>(_completedLoops) * _duration +
               _legPos;
    }
    /// Delay plus every loop; infinite for an endless tween.
    float FullDuration() const;
    bool Unscaled() const { return _unscaled; }

    // ---- driving, used by the tween system and by sequences
    /// Advances a top-level tween by dt seconds; returns the time left over once it has completed.
    float Step(float dt);
    /// Moves a nested tween forwards to `local` seconds of its own timeline (delay included), with its
    /// callbacks; a time behind its position is ignored.
    void DriveForward(float local);
    /// Moves a nested tween back to `local` seconds of its own timeline, silently.
    void DriveBack(float local);
    /// Silently returns to the beginning of the timeline (start value shown, start value kept).
    void ResetTimeline();
    /// False once the target (or, for a sequence, a target inside it) has been destroyed.
    virtual bool TargetsAlive() const { return !_hasTarget || _target.Get() != nullptr; }
    /// Killed, or held by a sequence that was.
    bool KilledWithParents() const;
    /// This tween as a sequence, or null (cheaper than a dynamic_cast on the paths that ask often).
    virtual Sequence* AsSequence() { return nullptr; }
    void HashState(StateHasher& h) const;

protected:
    /// Reads the start value; called once, when the delay has passed.
    virtual void Startup() {}
    /// Shows the moment legPos (0..Duration) of a leg; mirrored on the backward legs of a yo-yo.
    /// Default: Update with the normalised time (LegTime).
    virtual void Evaluate(float legPos, bool mirrored);
    /// The normalised time the default Evaluate hands to Update (1 - t when mirrored).
    float LegTime(float legPos, bool mirrored) const {
        float t = _duration > 0 ? legPos / _duration : 1.f;
        return mirrored ? 1 - t : t;
    }
    /// Shows normalised leg time t (0..1): applies the ease (EaseAt) and writes the value.
    virtual void Update(float /*t*/) {}
    /// Shows the start again (Rewind). Default: Evaluate(0).
    virtual void ApplyRewind() { Evaluate(0, false); }
    /// Called when a restart loop begins a new leg.
    virtual void OnRestartLeg() {}
    /// The tween's ease at normalised time t.
    float EaseAt(float t) const { return EvaluateEase(_ease, t, _overshoot); }
    bool Relative() const { return _relative; }
    /// The start value has been taken (SetFrom comes too late from then on).
    bool Initialized() const { return _initialized; }
    /// True when it or a sequence holding it was killed, or (marking it killed) when its target is gone.
    bool Gone() {
        if (_killed || (_parent && KilledWithParents())) return true;
        bool alive = _hasChildren ? TargetsAlive() : (!_hasTarget || _target.Get() != nullptr);
        if (!alive) _killed = true;
        return !alive;
    }

    // Everything a frame's step reads of the base lies in the first cache line (the pool aligns
    // tweens to lines), the target's pointer last; the rest of the target's watch and the callbacks
    // open the second, beside a subclass's own fields. The flags are bits, so the base stays the
    // size it had with a two-word handle and every subclass keeps its block size.
    float _duration;

private:
    friend class Sequence;
    friend class TweenSystem;
    struct Callbacks : detail::TweenPooled {
        std::function<void()> onStart, onUpdate, onStepComplete, onComplete;
    };
    // Bits of _callbackSet: which callbacks are set, so a step asks nothing of an empty slot.
    enum : uint8_t { ON_START = 1, ON_UPDATE = 2, ON_STEP_COMPLETE = 4, ON_COMPLETE = 8 };
    float Run(float dt);
    float Advance(float dt);
    void Fire(std::function<void()> Callbacks::*slot, uint8_t bit) {
        if (_callbackSet & bit) FireSet(slot, bit);
    }
    void FireSet(std::function<void()> Callbacks::*slot, uint8_t bit);
    void SetCallback(std::function<void()> Callbacks::*slot, uint8_t bit, std::function<void()> fn);
    bool Mirrored() const { return _loopType == LoopType::Yoyo && (_completedLoops & 1) != 0; }
    void SeekSilently(float local);

    float _legPos = 0;
    float _delay = 0, _delayElapsed = 0;
    float _overshoot = DEFAULT_OVERSHOOT;
    int _loops = 1, _completedLoops = 0;

protected:
    /// Set by tweens that hold others (their TargetsAlive looks inside).
    bool _hasChildren = false;

private:
    Ease _ease = Ease::OutQuad;
    LoopType _loopType = LoopType::Restart;
    uint8_t _callbackSet = 0;
    bool _initialized : 1 = false;  // start value taken
    bool _started : 1 = false;      // OnStart fired for this play-through
    bool _complete : 1 = false, _killed : 1 = false, _playing : 1 = true;
    bool _unscaled : 1 = false, _relative : 1 = false, _hasTarget : 1 = false;
    uint32_t _slot = 0;          // index in the system's slot table
    Tweener* _parent = nullptr;  // the sequence driving it
    // Told by the target's destructor: checked before every step without a visit to the target.
    Watch<Object> _target;
    std::unique_ptr<Callbacks> _callbacks;
};

}  // namespace qv
