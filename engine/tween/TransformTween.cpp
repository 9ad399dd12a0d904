/*
 * Drives one property of a Transform from a start to an end value, and holds the free functions
 * that build such tweens and the shakes. A maker wraps its arguments in a TransformTween and hands
 * it to the TweenSystem. Startup then settles the start and end values, and each step goes through
 * Show, which eases, interpolates and writes. Single axes and angles travel in the x of a Vec3 all
 * the way, so Read, Write and the makers must agree on that.
 */
#include "engine/tween/TransformTween.h"

#include "engine/tween/Tween.h"

#include <cmath>

namespace qv {

// The most common tween: its whole state fits the two cache lines a step touches.
static_assert(sizeof(TransformTween) <= 2 * detail::TweenPool::LINE);

// SetTarget ties the tween's life to the same Transform that `_transform` points to; Read and
// Write use that pointer without a null check.
TransformTween::TransformTween(Transform* target, TransformProperty property, Vec3 end, float duration,
                               RotateMode mode)
    : Tweener(duration),
      _property(property),
      _mode(mode),
      _scalar(IsScalar(property)),
      _transform(target),
      _end(end) {
    SetTarget(target);
}

// Only works before the tween has started, because Startup derives its values from `_start`. A
// value of the wrong type returns false before `_start` or `_hasFrom` is touched, so the tween
// still reads its start from the Transform.
bool TransformTween::SetFrom(const TweenValue& value) {
    if (Initialized()) return false;
    if (_scalar) {
        float f;
        if (!value.Get(f)) return false;
        _start = {f, 0, 0};
    } else {
        Vec3 from;
        if (!value.Get(from)) return false;
        _start = from;
    }
    _hasFrom = true;
    return true;
}

Vec3 TransformTween::Read() const {
    switch (_property) {
        case TransformProperty::Position:
            return _transform->Position();
        case TransformProperty::LocalPosition:
            return _transform->LocalPosition();
        case TransformProperty::PositionX:
            return {_transform->Position().x, 0, 0};
        case TransformProperty::PositionY:
            // The y coordinate is returned in x too, matching the `_start.x` and `_end.x` that
            // Show interpolates for scalar properties.
            return {_transform->Position().y, 0, 0};
        case TransformProperty::LocalPositionX:
            return {_transform->LocalPosition().x, 0, 0};
        case TransformProperty::LocalPositionY:
            return {_transform->LocalPosition().y, 0, 0};
        case TransformProperty::LocalScale:
            return _transform->LocalScale();
        case TransformProperty::Rotation:
            return {_transform->Rotation(), 0, 0};
        case TransformProperty::LocalRotation:
            return {_transform->LocalRotation(), 0, 0};
    }
    return {};
}

void TransformTween::Write(Vec3 v) {
    switch (_property) {
        case TransformProperty::Position:
            _transform->SetPosition(v);
            return;
        case TransformProperty::LocalPosition:
            _transform->SetLocalPosition(v);
            return;
        case TransformProperty::PositionX:
        case TransformProperty::PositionY: {
            // The whole position is read afresh on each write and one axis replaced, so changes
            // other code made to the other axes since the last step survive.
            Vec3 p = _transform->Position();
            (_property == TransformProperty::PositionX ? p.x : p.y) = v.x;
            _transform->SetPosition(p);
            return;
        }
        case TransformProperty::LocalPositionX:
        case TransformProperty::LocalPositionY: {
            Vec3 p = _transform->LocalPosition();
            (_property == TransformProperty::LocalPositionX ? p.x : p.y) = v.x;
            _transform->SetLocalPosition(p);
            return;
        }
        case TransformProperty::LocalScale:
            _transform->SetLocalScale(v);
            return;
        case TransformProperty::Rotation:
            _transform->SetRotation(v.x);
            return;
        case TransformProperty::LocalRotation:
            _transform->SetLocalRotation(v.x);
            return;
    }
}

void TransformTween::Startup() {
    // A start value given through SetFrom wins over the current one.
    if (!_hasFrom) _start = Read();
    if (Relative()) {
        // A relative end is an offset: start 2 and end 3 give 5. The sum replaces `_end`, so
        // running this twice would add the start twice. The return also skips the shortest-way
        // step, so a relative rotation of 720 makes two full turns in either mode.
        _end = _start + _end;
        return;
    }
    bool rotation = _property == TransformProperty::Rotation || _property == TransformProperty::LocalRotation;
    // The remainder lies within -180 to 180. From 350 to 10 the difference is -340, its remainder
    // 20, so the start becomes -10 and the tween turns 20 degrees forward instead of 340 back.
    if (rotation && _mode == RotateMode::Fast) {
        // Keep the end angle as given and move the start onto the same turn: the way is at most 180°.
        _start.x = _end.x - std::remainder(_end.x - _start.x, 360.f);
    }
}

// Takes linear leg time and applies the ease here, so callers must not ease it first. Scalars
// interpolate a single float.
void TransformTween::Show(float t) {
    float e = EaseAt(t);
    if (_scalar)
        Write({TweenLerp(_start.x, _end.x, e), 0, 0});
    else
        Write(TweenLerp(_start, _end, e));
}

// ---------------------------------------------------------------- makers

namespace {
// A null target gives an empty handle, on which later chained calls do nothing. Otherwise the
// TweenSystem takes ownership and the caller keeps only the handle.
TweenHandle Make(Transform* target, TransformProperty property, Vec3 end, float duration,
                 RotateMode mode = RotateMode::Fast) {
    if (!target) return {};
    return TweenSystem::Get().Add(std::make_unique<TransformTween>(target, property, end, duration, mode));
}

TweenHandle MakeShake(Transform* target, bool scale, float duration, float strength, int vibrato,
                      float randomness, bool fadeOut) {
    if (!target) return {};
    ShakeDef def;
    def.duration = duration;
    def.strength = {strength, strength, 0};
    def.vibrato = vibrato;
    def.randomness = randomness;
    def.fadeOut = fadeOut;
    // The tween checks the target before each step, so the raw pointer is never used after it is gone.
    if (scale)
        return Tween::Shake(
            target, [target] { return target->LocalScale(); },
            [target](Vec3 v) {
                // `v.z` comes from the start value the shake took, so writing it would undo any
                // change made to z since then. The current z is read back instead.
                Vec3 s = target->LocalScale();
                target->SetLocalScale({v.x, v.y, s.z});
            },
            def);
    return Tween::Shake(
        target, [target] { return target->LocalPosition(); },
        [target](Vec3 v) {
            Vec3 p = target->LocalPosition();
            target->SetLocalPosition({v.x, v.y, p.z});
        },
        def);
}
}  // namespace

TweenHandle TweenMove(Transform* t, Vec3 to, float d) { return Make(t, TransformProperty::Position, to, d); }
TweenHandle TweenMoveX(Transform* t, float to, float d) {
    return Make(t, TransformProperty::PositionX, {to, 0, 0}, d);
}
// The goal goes into x although the axis is y, because scalar properties look only at `end.x`.
TweenHandle TweenMoveY(Transform* t, float to, float d) {
    return Make(t, TransformProperty::PositionY, {to, 0, 0}, d);
}
TweenHandle TweenLocalMove(Transform* t, Vec3 to, float d) {
    return Make(t, TransformProperty::LocalPosition, to, d);
}
TweenHandle TweenLocalMoveX(Transform* t, float to, float d) {
    return Make(t, TransformProperty::LocalPositionX, {to, 0, 0}, d);
}
TweenHandle TweenLocalMoveY(Transform* t, float to, float d) {
    return Make(t, TransformProperty::LocalPositionY, {to, 0, 0}, d);
}
TweenHandle TweenScale(Transform* t, Vec3 to, float d) {
    return Make(t, TransformProperty::LocalScale, to, d);
}
TweenHandle TweenScale(Transform* t, float to, float d) {
    return Make(t, TransformProperty::LocalScale, {to, to, to}, d);
}
// Only the rotation makers pass a mode on, since Startup consults it for angles alone.
TweenHandle TweenRotate(Transform* t, float degrees, float d, RotateMode mode) {
    return Make(t, TransformProperty::Rotation, {degrees, 0, 0}, d, mode);
}
TweenHandle TweenLocalRotate(Transform* t, float degrees, float d, RotateMode mode) {
    return Make(t, TransformProperty::LocalRotation, {degrees, 0, 0}, d, mode);
}
TweenHandle ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                          bool fadeOut) {
    return MakeShake(t, false, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness,
                       bool fadeOut) {
    return MakeShake(t, true, duration, strength, vibrato, randomness, fadeOut);
}

}  // namespace qv
