#pragma once
// The boss's hit zone: a circle trigger tagged "bosshit" on a child of the boss through which bullets,
// rockets and the laser reach the boss.
#include "engine/core/Engine.h"

namespace qv {

class Boss;
class CircleCollider2D;

class BossHit : public Behaviour {
public:
    /// The boss that takes the damage.
    Ref<qv::Boss> Boss;
    /// Colour of the blood drops on hits and the starting tint of the balls the boss throws.
    Color BloodColor{0.85f, 0.1f, 0.12f, 1};
    /// The zone; its bounds also place the blood drops.
    Ref<CircleCollider2D> CircleCollider;
};

}  // namespace qv
