#pragma once
// The cannon's basic projectile: fans out from the muzzle to its place in the volley while it climbs
// straight up; the first ball on the field or boss hit zone it touches takes its damage, and it goes back to
// the pool on that hit or above the top of the screen.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class BoxCollider2D;
class Canon;
class SpriteRenderer;

class Bullet : public BaseController {
    // What every frame's move reads, declared first so it sits right after the behaviour's own fields, which
    // the frame's walk has just read: often in the same cache line rather than one more.
    Vec3 _velocity{};
    float _yLimit = 0;
    // The hit box's height, read when armed: the box is the template's and never resized, and reading it
    // every frame of every bullet cost two cold lines (the box's handle and the box itself).
    float _boxHeight = 0;
    float _damage = 0;

public:
    /// Seconds of the fan-out from the muzzle to the bullet's place in the volley.
    static constexpr float FAN_OUT_TIME = 0.1f;
    /// Spacing of a volley in collider widths at the bullet's scale.
    static constexpr float WIDTH_FACTOR = 5.f * 0.25f;

    /// The hit box (trigger, from the template).
    Ref<BoxCollider2D> BoxCollider;
    /// The picture; the cannon sets its sprite on every shot.
    Ref<SpriteRenderer> Picture;

    /// Arms a bullet the cannon has just placed: damage and velocity from the cannon, the height above
    /// which it is removed, and the fan-out from the muzzle's x to where it stands now.
    void SetInfo(Canon* canon, float yLimit);
    /// Back to the pool; the fan-out is killed.
    void Despawn();
    /// One movement step of deltime seconds: up by the velocity, removed above the top.
    void BulletBehavior(float deltime);
    /// Spacing of bullets in a volley: collider local width × local x scale × 1.25, world units.
    float Width() const;

    /// Damage dealt on a hit.
    float Damage() const { return _damage; }
    /// Velocity copied from the cannon (z = 0), world units per second.
    Vec3 Velocity() const { return _velocity; }
    /// Height above which (plus the collider's height) the bullet is removed.
    float YLimit() const { return _yLimit; }

    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    /// The hit box's local height (0 without one).
    float BoxHeight() const;

    TweenHandle _tween;
};

}  // namespace qv
