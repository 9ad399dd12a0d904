#pragma once
// Making tweens. Every tween belongs to the current engine's TweenSystem, begins at the next tween
// update (never inside the call that made it) and is reached through the returned handle:
//
//   Tween::To(sprite, [s] { return s->Alpha(); }, [s](float a) { s->SetAlpha(a); }, 0.f, 0.3f)
//       .SetEase(Ease::InQuad).OnComplete([go] { Destroy(go); });
//
// Transform tweens (TweenMove, TweenScale, TweenRotate, ShakePosition …) are in TransformTween.h.
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace qv {

struct Tween {
    /// Tweens the value behind getter/setter from its value at start to `end` over `duration` seconds.
    /// `target` (may be null) bounds the tween's life and is what KillTweensOf matches. The value type
    /// is the getter's return type: float, int, Vec2, Vec3 or Color.
    template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
    static TweenHandle To(Object* target, Getter getter, Setter setter, std::type_identity_t<T> end,
                          float duration) {
        auto tween = std::make_unique<ValueTween<T, Getter, Setter>>(std::move(getter), std::move(setter),
                                                                     end, duration);
        tween->SetTarget(target);
        return TweenSystem::Get().Add(std::move(tween));
    }

    /// Tweens only the alpha of the Color behind getter/setter; the other channels are read back on
    /// each step and left as whatever else sets them.
    template <class Getter, class Setter>
    static TweenHandle ToAlpha(Object* target, Getter getter, Setter setter, float alpha, float duration) {
        return To(
            target, [getter] { return static_cast<Color>(getter()).a; },
            [getter, setter](float a) {
                Color c = getter();
                c.a = a;
                setter(c);
            },
            alpha, duration);
    }

    /// A number running from `from` to `to`, handed to onValue on every step (no target).
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);
    /// An integer running from `from` to `to` (nearest at each step, halves to even).
    static TweenHandle Value(int from, int to, float duration, std::function<void(int)> onValue);

    /// An empty sequence to fill with Append, Join, Insert, intervals and callbacks.
    static SequenceHandle NewSequence();
    /// Calls `fn` after `seconds` (a sequence of an interval and a callback).
    static SequenceHandle DelayedCall(float seconds, std::function<void()> fn);

    /// Shakes the Vec3 behind getter/setter around its value at start (a camera position, say).
    static TweenHandle Shake(Object* target, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                             const ShakeDef& def);

    /// Kills every tween whose target is exactly `target` (see TweenSystem::KillTweensOf).
    static int KillTweensOf(const Object* target, bool complete = false);
};

}  // namespace qv
