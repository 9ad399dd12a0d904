#pragma once
// One rocket: climbs straight up at a constant speed trailing coloured smoke puffs, and explodes on the
// first ball on the field or boss hit zone it touches. Rockets and puffs go through the object pool.
#include "engine/core/Engine.h"
#include "game/app/BaseController.h"

namespace qv {

class BoxCollider2D;

class RocketBullet : public BaseController {
public:
    /// Seconds between two smoke puffs.
    static constexpr float DUST_INTERVAL = 0.05f;

    /// Starting colour of each puff, and the colour it turns to in the first half of its life.
    Color Color1{1, 1, 1, 1};
    Color Color2{1, 1, 1, 1};
    /// The two kinds of puff (sprites), spawned through the pool (not owned).
    const Prefab* Dust1 = nullptr;
    const Prefab* Dust2 = nullptr;
    /// The rocket's hit box (trigger, from the template).
    Ref<BoxCollider2D> BoxCollider;

    /// Arms a launched rocket: placed at a world point, removed above yExplo (plus its collider's
    /// height), dealing damage on a hit. The velocity is left as it is.
    void SetInfo(Vec2 position, float yExplo, float damage);
    /// Back to the pool.
    void Despawn();
    /// Emits one smoke puff under the rocket's parent, just below the rocket.
    void SpawnDust();

    /// Damage dealt on a hit.
    float Damage() const { return _damage; }
    /// Height above which (plus the collider's height) the rocket is removed.
    float YExplo() const { return _yExplo; }
    /// Constant velocity, world units per second.
    Vec3 Velocity() const { return _velocity; }

    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    float _damage = 0;
    Vec3 _velocity{0, 5, 0};
    float _yExplo = 0;
    float _time = 0;
};

}  // namespace qv
