#pragma once
// A simulated body: colliders on its object and its children move with it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

class b2Body;

namespace qv {

class Collider2D;
class PhysicsSystem;

enum class RigidbodyType2D {
    Dynamic,    ///< moved by forces, gravity and contacts
    Kinematic,  ///< moved only by its velocity or by code; touches dynamic bodies only
    Static,     ///< never moves by itself
};

enum class ForceMode2D {
    Force,    ///< accumulated and applied over the next fixed step: Δv = F·dt/m
    Impulse,  ///< applied at once: Δv = I/m
};

/// Box2D body of its object. Created at the next fixed step (or physics query) after the component wakes;
/// every setter may be called at any time, also from contact callbacks (structural changes such as the body
/// type then take effect after the dispatch). The object's transform is the body's pose: code that moves the
/// transform moves the body before the next step, and each step writes the body's x, y and z rotation back.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    bool IsKinematic() const { return _type == RigidbodyType2D::Kinematic; }
    /// True: kinematic; false: dynamic.
    void SetIsKinematic(bool kinematic) {
        SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    /// Multiplies the world's gravity for this body (dynamic bodies only).
    float GravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);

    /// Linear velocity, units per second.
    Vec2 Velocity() const;
    void SetVelocity(Vec2 velocity);
    /// Angular velocity, degrees per second, counter-clockwise positive.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    /// Mass in kilograms; dynamic bodies use it whatever their colliders' areas (default 1).
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear damping, 1/s (default 0).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    /// Angular damping, 1/s (default 0.05).
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Keeps the body from turning under contacts and torques (code may still rotate the object).
    bool FreezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    /// False takes the body and its colliders out of the world (no contacts, no motion); state is kept.
    bool Simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    /// Dynamic bodies only. Force: accumulated and applied over the next fixed step. Impulse: changes the
    /// velocity at once (at the next step while the body does not exist yet or waits for a type change).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Moves the body to a world position during the next step, sweeping through what lies between
    /// (contacts and triggers are reported); its velocity is kept. Box2D caps one step's travel at 2 units.
    void MovePosition(Vec2 position);
    /// Turns the body to a world rotation (degrees) during the next step.
    void MoveRotation(float degrees);

    /// World position of the body (its object's position until the body exists), units.
    Vec2 Position() const;
    /// World rotation of the body, degrees.
    float Rotation() const;
    bool IsAwake() const;
    void WakeUp();

    /// Creation order in this engine's physics; orders contacts and hashes.
    uint32_t Serial() const { return _serial; }
    /// The Box2D body, or null until the next step creates it. For engine code and tools.
    b2Body* Body() const { return _body; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint8_t Roles() const override { return ROLE_PHYSICS; }

private:
    friend class PhysicsSystem;
    friend class Collider2D;

    enum Dirty : uint32_t { DIRTY_TYPE = 1, DIRTY_MASS = 2, DIRTY_ENABLED = 4, DIRTY_FIXED_ROTATION = 8 };
    void MarkDirty(uint32_t bits);
    /// Something for the next sync or step to apply: make sure they visit this body.
    void Enlist();

    // What every sync pass and step reads of each listed body comes first, together, right after the
    // component's transform: a pass over a hundred bodies touches one or two lines of each, not four.
    b2Body* _body = nullptr;
    uint32_t _dirty = 0;
    uint32_t _syncedVersion = 0;  // transform version the body last agreed with
    Vec2 _lastPosition;           // pose last exchanged with Box2D
    float _lastAngle = 0;         // radians
    bool _active = false;         // between OnEnable and OnDisable
    bool _simulated = true;
    bool _listed = false;  // on the physics system's visit list
    bool _hasMovePosition = false, _hasMoveRotation = false;
    bool _moving = false;  // velocities were set up for MovePosition/MoveRotation this step
    Vec2 _pendingForce, _pendingImpulse;
    // The layers of its colliders, filtered and current, as bits (recomputed when they change): what a ray's
    // sync of some layers asks of every listed body.
    uint32_t _colliderLayers = 0;
    bool _colliderLayersKnown = false;

    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    float _gravityScale = 1, _mass = 1, _drag = 0, _angularDrag = 0.05f;
    bool _freezeRotation = false;
    Vec2 _velocity;              // while there is no body
    float _angularVelocity = 0;  // rad/s while there is no body
    Vec2 _movePosition;
    float _moveRotation = 0;  // radians
    Vec2 _moveSavedVelocity;
    float _moveSavedAngular = 0;

    // bridge state
    PhysicsSystem* _system = nullptr;
    uint32_t _serial = 0;
    uint32_t _syncPass = 0;               // the last sync that visited it
    std::vector<Collider2D*> _colliders;  // colliders whose fixtures live on this body
    Collider2D* _parked = nullptr;  // inactive collider whose fixture is kept while the body is disabled
};

}  // namespace qv
