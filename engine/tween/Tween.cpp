/*
 * Builds the tweens that need no template code and hands each to the TweenSystem, which owns it
 * from then on.
 */
#include "engine/tween/Tween.h"

namespace qv {

// The getter just returns the captured `from`, so the general To can run a plain number with no
// object behind it.
TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
    return To(
        nullptr, [from] { return from; }, std::move(onValue), to, duration);
}

TweenHandle Tween::Value(int from, int to, float duration, std::function<void(int)> onValue) {
    return To(
        nullptr, [from] { return from; }, std::move(onValue), to, duration);
}

SequenceHandle Tween::NewSequence() {
    return SequenceHandle(TweenSystem::Get().Add(std::make_unique<Sequence>()));
}

SequenceHandle Tween::DelayedCall(float seconds, std::function<void()> fn) {
    SequenceHandle s = NewSequence();
    // The interval must come first: a callback appended to an empty sequence would sit at time 0.
    s.AppendInterval(seconds);
    s.AppendCallback(std::move(fn));
    return s;
}

TweenHandle Tween::Shake(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                         const ShakeDef& def) {
    auto tween = std::make_unique<ShakeTween>(std::move(getter), std::move(setter), def);
    tween->SetTarget(target);
    return TweenSystem::Get().Add(std::move(tween));
}

int Tween::KillTweensOf(const Object* target, bool complete) {
    // Without a tween system there is nothing to kill, and the count is 0.
    TweenSystem* system = TweenSystem::Find();
    return system ? system->KillTweensOf(target, complete) : 0;
}

}  // namespace qv
