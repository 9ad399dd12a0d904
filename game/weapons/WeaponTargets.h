#pragma once
// What a weapon's trigger touched: the ball or the boss behind a collider, for the add-ons' hit rules.
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/content/Layers.h"
#include "game/core/Ball.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"

namespace qv {

/// The ball of a collider tagged "ball" (on its object or a parent), or null.
inline Ball* BallOf(Collider2D* other) {
    GameObject* go = other ? other->GetGameObject() : nullptr;
    if (!go || !go->CompareTag(Tags::BALL)) return nullptr;
    Ball* ball = go->GetComponent<Ball>();
    return ball ? ball : go->GetComponentInParent<Ball>();
}

/// True when a collider is a boss hit zone (tag "bosshit").
inline bool IsBossHit(Collider2D* other) {
    return other && other->GetGameObject()->CompareTag(Tags::BOSSHIT);
}

/// The boss of a boss hit zone's collider, or null.
inline Boss* BossOf(Collider2D* other) {
    if (!IsBossHit(other)) return nullptr;
    auto* hit = other->GetGameObject()->GetComponent<BossHit>();
    return hit ? hit->Boss.Get() : nullptr;
}

}  // namespace qv
