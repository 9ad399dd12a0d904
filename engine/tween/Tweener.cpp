/*
 * Runs the clock of a single tween: the delay, then one leg per loop, with callbacks fired on the
 * way. Step (top level), DriveForward (in a sequence) and Complete all end up in Run, which uses
 * up the delay, takes the start value once, fires OnStart and leaves the legs to Advance. Going
 * backwards takes a separate path, SeekSilently or ResetTimeline, which sets the clock directly
 * and fires nothing. Subclass hooks and callbacks can kill the tween or destroy its target, so
 * Gone() is asked again after them before more state is touched.
 */
#include "engine/tween/Tweener.h"

#include "engine/core/StateHasher.h"

#include <cmath>
#include <limits>

namespace qv {
namespace {
constexpr float FOREVER = std::numeric_limits<float>::infinity();
}

// The comparison also turns a NaN duration into 0, not just a negative one.
Tweener::Tweener(float duration) : _duration(duration > 0 ? duration : 0) {}
Tweener::~Tweener() {
    // Undoes the count taken in SetTarget; a target that is already gone reads null and has no
    // count left to lower.
    if (Object* target = _target.Get()) --target->_tweensTargeting;
}

// ---------------------------------------------------------------- options

void Tweener::SetDelay(float seconds) {
    // Rewind clears _started but not _initialized, so the delay stays fixed after a rewind too.
    if (_parent || _started || _initialized) return;
    _delay = seconds > 0 ? seconds : 0;
}

void Tweener::SetEase(Ease ease, float overshoot) {
    _ease = ease;
    _overshoot = overshoot;
}

void Tweener::SetLoops(int loops, LoopType type) {
    if (_parent) return;
    _loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    _loopType = type;
}

void Tweener::SetRelative(bool relative) {
    if (!_initialized) _relative = relative;
}

void Tweener::SetUnscaled(bool unscaled) { _unscaled = unscaled; }

void Tweener::SetTarget(Object* target) {
    if (Object* old = _target.Get()) --old->_tweensTargeting;
    if (target) ++target->_tweensTargeting;
    _target = target;
    _hasTarget = target != nullptr;
}

void Tweener::SetCallback(std::function<void()> Callbacks::*slot, uint8_t bit, std::function<void()> fn) {
    if (!_callbacks) _callbacks = std::make_unique<Callbacks>();
    std::function<void()>& stored = (*_callbacks).*slot;
    stored = std::move(fn);
    // The bit must follow the slot, since Fire looks only at the bit; passing an empty function
    // clears both.
    if (stored)
        _callbackSet |= bit;
    else
        _callbackSet &= static_cast<uint8_t>(~bit);
}
void Tweener::OnStart(std::function<void()> fn) { SetCallback(&Callbacks::onStart, ON_START, std::move(fn)); }
void Tweener::OnUpdate(std::function<void()> fn) {
    SetCallback(&Callbacks::onUpdate, ON_UPDATE, std::move(fn));
}
void Tweener::OnStepComplete(std::function<void()> fn) {
    SetCallback(&Callbacks::onStepComplete, ON_STEP_COMPLETE, std::move(fn));
}
void Tweener::OnComplete(std::function<void()> fn) {
    SetCallback(&Callbacks::onComplete, ON_COMPLETE, std::move(fn));
}

void Tweener::FireSet(std::function<void()> Callbacks::*slot, uint8_t bit) {
    if (KilledWithParents()) return;
    std::function<void()>& stored = (*_callbacks).*slot;
    if (!stored) return;  // it is running further up the stack
    // The callback may replace itself (or call back into this tween): run it from a local and put it
    // back only if its slot was left empty. Either way the slot holds a callable afterwards.
    std::function<void()> fn = std::move(stored);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // tests on `stored` to work.
    stored = nullptr;
    fn();
    if (!stored) stored = std::move(fn);
    _callbackSet |= bit;
}

// ---------------------------------------------------------------- state

float Tweener::FullDuration() const {
    if (_loops < 0) return FOREVER;
    return _delay + _duration * static_cast<float>(_loops);
}

void Tweener::Evaluate(float legPos, bool mirrored) { Update(LegTime(legPos, mirrored)); }

bool Tweener::KilledWithParents() const {
    for (const Tweener* t = this; t; t = t->_parent)
        if (t->_killed) return true;
    return false;
}

void Tweener::HashState(StateHasher& h) const {
    h.Add(_delayElapsed);
    h.Add(static_cast<int32_t>(_completedLoops));
    h.Add(_legPos);
    h.Add(_complete);
    h.Add(_playing);
}

// ---------------------------------------------------------------- time

float Tweener::Step(float dt) {
    if (_killed || _complete || !_playing || _parent) return 0;
    if (Gone()) return 0;
    // Negative and NaN steps count as 0, which still evaluates a started tween at its present
    // position.
    if (!(dt > 0)) dt = 0;
    // Most steps land inside the current leg of a started tween: the first turn of Advance, inline.
    if (_started && _delayElapsed >= _delay && dt < _duration - _legPos) {
        _legPos += dt;
        Evaluate(_legPos, Mirrored());
        if (Gone()) return 0;
        Fire(&Callbacks::onUpdate, ON_UPDATE);
        return 0;
    }
    // A step that lands exactly on the end of a leg comes here as well, because finishing a leg is
    // left to Advance.
    return Run(dt);
}

// Inputs: dt >= 0 (may be infinite to run to the end). State: delay, start, legs.
// Output: the time left over after completion, 0 while the tween runs on.
float Tweener::Run(float dt) {
    if (_delayElapsed < _delay) {
        float left = _delay - _delayElapsed;
        if (dt < left) {
            _delayElapsed += dt;
            return 0;
        }
        dt -= left;
        // Assigned rather than summed, so rounding can't leave it just short of _delay. With a
        // delay of 1, 0.75 elapsed and dt 0.5, the legs receive 0.25.
        _delayElapsed = _delay;
    }
    if (!_initialized) {
        _initialized = true;
        Startup();
        if (Gone()) return 0;
    }
    if (!_started) {
        // Cleared by a rewind while _initialized is kept, so a replay fires OnStart again but
        // reuses the first start value.
        _started = true;
        Fire(&Callbacks::onStart, ON_START);
        if (Gone()) return 0;
    }
    // A leg of no length repeated without end would never let the step finish.
    if (_loops < 0 && _duration <= 0) _loops = 1;
    return Advance(dt);
}

float Tweener::Advance(float dt) {
    for (;;) {
        float remaining = _duration - _legPos;
        if (dt < remaining) {
            _legPos += dt;
            Evaluate(_legPos, Mirrored());
            if (Gone()) return 0;
            Fire(&Callbacks::onUpdate, ON_UPDATE);
            return 0;
        }
        // With duration 1, position 0.75 and dt 0.5, 0.25 ends this leg and 0.25 goes into the
        // next. An infinite dt stays infinite, so it runs through every remaining leg and needs a
        // finite _loops to stop.
        dt -= remaining;
        _legPos = _duration;
        // Must come before the loop count goes up: Mirrored() reads its parity and would already
        // give the next leg's direction.
        Evaluate(_duration, Mirrored());
        if (Gone()) return 0;
        ++_completedLoops;
        Fire(&Callbacks::onUpdate, ON_UPDATE);
        if (Gone()) return 0;
        Fire(&Callbacks::onStepComplete, ON_STEP_COMPLETE);
        if (Gone()) return 0;
        if (_loops >= 0 && _completedLoops >= _loops) {
            // Set before the callback, so a Complete() called from inside it returns at once.
            _complete = true;
            Fire(&Callbacks::onComplete, ON_COMPLETE);
            return dt;
        }
        _legPos = 0;
        if (_loopType == LoopType::Restart) {
            OnRestartLeg();
            if (Gone()) return 0;
        }
    }
}

void Tweener::DriveForward(float local) {
    if (_killed || _complete) return;
    float current = static_cast<float>(Elapsed());
    // An unstarted tween passes even when the times are equal: at local 0 without a delay it runs
    // with dt 0, which takes the start value and fires OnStart.
    if (local <= current && _started) return;
    // At or past the end the tween must finish exactly, whatever rounding the difference has.
    float dt = local >= FullDuration() ? FOREVER : (local > current ? local - current : 0);
    Run(dt);
}

void Tweener::DriveBack(float local) {
    // Completed tweens are let through, unlike in DriveForward, because seeking back makes them
    // active again.
    if (_killed) return;
    if (local < static_cast<float>(Elapsed())) SeekSilently(local);
}

void Tweener::SeekSilently(float local) {
    _complete = false;
    _delayElapsed = local < _delay ? (local > 0 ? local : 0) : _delay;
    float rest = local - _delay;
    // Before the first leg, or with no start value to blend from, the clock returns to leg 0 and
    // OnStart is due again.
    if (rest <= 0 || !_initialized) {
        _completedLoops = 0;
        _legPos = 0;
        _started = false;
        if (_initialized) ApplyRewind();
        return;
    }
    int leg = 0;
    float pos = 0;
    if (_duration > 0) {
        leg = static_cast<int>(rest / _duration);
        int last = _loops < 0 ? leg : _loops - 1;
        // With duration 2 and 3 loops, rest 5 gives leg 2 at 1. Rest 6 divides to leg 3, which is
        // capped to 2 at position 2: the end of the last leg, not the start of a fourth.
        if (leg > last) leg = last;
        pos = rest - static_cast<float>(leg) * _duration;
        if (pos > _duration) pos = _duration;
    }
    _completedLoops = leg;
    _legPos = pos;
    Evaluate(pos, Mirrored());
}

void Tweener::ResetTimeline() {
    if (_initialized) ApplyRewind();
    _complete = false;
    _started = false;
    _delayElapsed = 0;
    _completedLoops = 0;
    _legPos = 0;
}

// ---------------------------------------------------------------- control

void Tweener::Play() {
    if (!_parent) _playing = true;
}

void Tweener::Pause() {
    if (!_parent) _playing = false;
}

void Tweener::Rewind() {
    if (_parent || _killed) return;
    if (Gone()) return;
    ResetTimeline();
    _playing = false;
}

void Tweener::Restart() {
    // Rewind leaves the tween paused, so Play has to follow it.
    Rewind();
    Play();
}

void Tweener::Complete() {
    if (_parent || _killed || _complete) return;
    if (Gone()) return;
    // Run would never return from an endless tween given infinite time. After 3 finished legs
    // _loops becomes 4, and it keeps that value if the tween is restarted.
    if (_loops < 0) _loops = _completedLoops + 1;
    // Skips Step and its _playing test, so a paused tween completes too.
    Run(FOREVER);
}

void Tweener::Kill(bool complete) {
    // Has to precede the flag, since a killed tween ignores Complete(). The object itself stays
    // allocated until its owner frees it.
    if (complete) Complete();
    _killed = true;
}

}  // namespace qv
