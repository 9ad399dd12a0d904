#pragma once
// Tweens and shakes of a Transform: position (world or local, whole or one axis), scale, rotation.
// The target of each is the Transform itself, so KillTweensOf(transform) stops them (not
// KillTweensOf(gameObject)), and they die quietly with the object.
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/Tweener.h"

#include <cstdint>

namespace qv {

/// Which value of a Transform a TransformTween drives. The single-axis ones leave the other axes free
/// for other code (they are read back each step).
enum class TransformProperty : uint8_t {
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    LocalPositionX,
    LocalPositionY,
    LocalScale,
    Rotation,
    LocalRotation,
};

/// How a rotation reaches its end angle (degrees about z).
enum class RotateMode : uint8_t {
    /// The shortest way (at most half a turn); the tween ends on the end angle as given.
    Fast,
    /// Straight from the start number to the end number: from 0, -360 spins one full turn clockwise.
    FastBeyond360,
};

/// The tight path for the common tweens: no callable in between, one switch per step.
class TransformTween final : public Tweener {
public:
    /// Scalar properties (one axis, rotations) use end.x.
    TransformTween(Transform* target, TransformProperty property, Vec3 end, float duration,
                   RotateMode mode = RotateMode::Fast);
    bool SetFrom(const TweenValue& value) override;
    /// The start value once taken (zero before).
    Vec3 StartValue() const { return Initialized() ? _start : Vec3{}; }
    Vec3 EndValue() const { return _end; }

protected:
    void Startup() override;
    // Shows the leg without the second virtual call of the default Evaluate.
    void Evaluate(float legPos, bool mirrored) override { Show(LegTime(legPos, mirrored)); }
    void Update(float t) override { Show(t); }

private:
    static bool IsScalar(TransformProperty p) {
        return p != TransformProperty::Position && p != TransformProperty::LocalPosition &&
               p != TransformProperty::LocalScale;
    }
    Vec3 Read() const;
    void Write(Vec3 v);
    void Show(float t);

    // The small fields first, beside the base's last pointer, so the tween stays two lines.
    TransformProperty _property;
    RotateMode _mode;
    bool _scalar;  // one axis or an angle (end.x only), decided once
    bool _hasFrom = false;
    Transform* _transform;  // alive while the target is (checked before every step)
    Vec3 _start{}, _end{};  // _start holds the From value until the tween starts
};

/// Moves the world position to `to` over `duration` seconds (default ease OutQuad).
TweenHandle TweenMove(Transform* target, Vec3 to, float duration);
/// Moves only the world x (the other axes are kept as they are each step).
TweenHandle TweenMoveX(Transform* target, float to, float duration);
TweenHandle TweenMoveY(Transform* target, float to, float duration);
TweenHandle TweenLocalMove(Transform* target, Vec3 to, float duration);
TweenHandle TweenLocalMoveX(Transform* target, float to, float duration);
TweenHandle TweenLocalMoveY(Transform* target, float to, float duration);
/// Tweens the local scale.
TweenHandle TweenScale(Transform* target, Vec3 to, float duration);
/// Tweens the local scale to (to, to, to).
TweenHandle TweenScale(Transform* target, float to, float duration);
/// Rotates the world rotation to `degrees` about z.
TweenHandle TweenRotate(Transform* target, float degrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle TweenLocalRotate(Transform* target, float degrees, float duration,
                             RotateMode mode = RotateMode::Fast);
/// Shakes the local position in the xy plane and returns it to where it was.
TweenHandle ShakePosition(Transform* target, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
/// Shakes the local scale (x and y) and returns it to what it was.
TweenHandle ShakeScale(Transform* target, float duration, float strength = 1, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

}  // namespace qv
