#pragma once
// A boss bomb: a pooled object tagged "bomb" that falls from the boss, explodes once on the ground or the
// cannon (the cannon's own contact rule loses the run), fades out and goes back to the pool. Balls pass
// through it.
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;
struct Prefab;

class BombBoss : public BaseController {
public:
    /// Seconds of the fade-out after the explosion.
    static constexpr float FADE_TIME = 0.2f;
    /// Camera shake of an explosion: seconds and strength in world units.
    static constexpr float SHAKE_TIME = 0.2f;
    static constexpr float SHAKE_STRENGTH = 0.06f;

    /// The bomb's picture; faded out when it explodes (template).
    Ref<SpriteRenderer> Picture;
    /// Explosion effect placed where the bomb explodes (template; not owned).
    const Prefab* BombEffect = nullptr;
    /// The point where the explosion effect is placed (template).
    Ref<Transform> BombEff;
    /// The falling body and its solid collider (template).
    Ref<Rigidbody2D> Body;
    Ref<Collider2D> Collider;

    /// Gives the bomb back to the pool: its fade stopped, its picture white again, off the field's list.
    void Despawwn();
    /// Explodes on the object it touched when that is the ground or the cannon; anything else is ignored.
    void Contact(GameObject* other);
    /// True from the explosion until the bomb is taken from the pool again.
    bool Exploded() const { return _exploded; }

    /// Taken from the pool: whole, at rest, solid and falling again.
    void OnEnable() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    /// The cannon's collider is a trigger: meeting it is a trigger contact.
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void Explode();

    TweenHandle _tween;
    bool _exploded = false;
};

}  // namespace qv
