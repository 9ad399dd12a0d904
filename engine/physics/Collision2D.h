#pragma once
// What a collision callback receives: the other side of a new contact, where and how fast they met.
#include "engine/core/Math.h"

#include <array>

namespace qv {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

/// One point where two colliders touch, seen from the collider that receives the callback.
struct ContactPoint2D {
    Vec2 Point;            ///< world position, units
    Vec2 Normal;           ///< unit vector from the other collider towards the receiving one
    float Separation = 0;  ///< negative while the shapes overlap, units
};

/// Passed to Behaviour::OnCollisionEnter2D; valid only during the call.
struct Collision2D {
    Collider2D* Collider = nullptr;         ///< the other collider
    Collider2D* OtherCollider = nullptr;    ///< the receiving side's own collider
    Rigidbody2D* Rigidbody = nullptr;       ///< the other collider's body; null for a static collider
    Rigidbody2D* OtherRigidbody = nullptr;  ///< the receiving side's body; null for a static collider
    std::array<ContactPoint2D, 2> Contacts{};
    int ContactCount = 0;
    Vec2 RelativeVelocity;  ///< other body's velocity minus the receiver's as they met, units/s

    /// The other collider's object.
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

}  // namespace qv
