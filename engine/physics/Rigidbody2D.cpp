/*
 * Setters for velocity, gravity scale and damping store the value and write it through to the
 * Box2D body when there is one. Type, mass, rotation lock and enabled state only set dirty bits,
 * and forces and moves only collect in pending fields. Those paths enlist the component so that
 * the physics system visits it and applies them. Enlisting does nothing until Awake has registered
 * the component.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace qv {

Rigidbody2D::~Rigidbody2D() {
    if (_system) _system->Unregister(this);
}

void Rigidbody2D::Awake() { PhysicsSystem::Get().Register(this); }

void Rigidbody2D::OnEnable() {
    _active = true;
    MarkDirty(DIRTY_ENABLED);
}

void Rigidbody2D::OnDisable() {
    _active = false;
    MarkDirty(DIRTY_ENABLED);
    // Its colliders leave the world with it: contacts start afresh when it comes back.
    for (Collider2D* c : _colliders) ++c->_generation;
}

void Rigidbody2D::OnDestroy() {
    if (_system) _system->Unregister(this);
}

void Rigidbody2D::MarkDirty(uint32_t bits) {
    _dirty |= bits;
    Enlist();
}

void Rigidbody2D::Enlist() {
    if (_system) _system->Enlist(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _type) return;
    _type = type;
    MarkDirty(DIRTY_TYPE);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) {
        _body->SetGravityScale(scale);
        _body->SetAwake(true);
    }
}

// Once a body exists its own velocity is the answer, since contacts and gravity change it without
// touching the stored copy.
Vec2 Rigidbody2D::Velocity() const {
    if (!_body) return _velocity;
    b2Vec2 v = _body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    _velocity = v;
    if (_body) {
        _body->SetLinearVelocity(b2Vec2(v.x, v.y));
        // A zero velocity leaves a sleeping body asleep.
        if (v != Vec2{}) _body->SetAwake(true);
    }
}

float Rigidbody2D::AngularVelocity() const {
    return (_body ? _body->GetAngularVelocity() : _angularVelocity) * kRad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    // Stored in radians, the unit Box2D takes: 90 degrees per second becomes about 1.571.
    _angularVelocity = degreesPerSecond * kDeg2Rad;
    if (_body) {
        _body->SetAngularVelocity(_angularVelocity);
        if (_angularVelocity != 0) _body->SetAwake(true);
    }
}

void Rigidbody2D::SetMass(float mass) {
    // Clamping comes before the comparison, so 0 and -5 both become 0.0001 and a repeat of either
    // marks nothing dirty.
    mass = std::max(mass, 0.0001f);
    if (mass == _mass) return;
    _mass = mass;
    MarkDirty(DIRTY_MASS);
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = std::max(drag, 0.f);
    if (_body) _body->SetLinearDamping(_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    if (_body) _body->SetAngularDamping(_angularDrag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    if (freeze == _freezeRotation) return;
    _freezeRotation = freeze;
    MarkDirty(DIRTY_FIXED_ROTATION);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    // Without this return, repeating false would advance the colliders' generations again.
    if (simulated == _simulated) return;
    _simulated = simulated;
    MarkDirty(DIRTY_ENABLED);
    if (!simulated)
        for (Collider2D* c : _colliders) ++c->_generation;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Force) {
        // Forces add up between steps: (3, 0) and then (4, 0) leave (7, 0) pending.
        _pendingForce += force;
        Enlist();
        return;
    }
    // At once only when the body's type and mass are the ones it will step with.
    if (_body && _body->GetType() == b2_dynamicBody && !(_dirty & (DIRTY_TYPE | DIRTY_MASS)) && _system &&
        !_system->World().IsLocked()) {
        _body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
        return;
    }
    // Impulses wait here while there is no body, a type or mass change is pending, or the world is
    // locked in a step.
    _pendingImpulse += force;
    Enlist();
}

// Only the target is recorded, so the last call before the step wins.
void Rigidbody2D::MovePosition(Vec2 position) {
    _hasMovePosition = true;
    _movePosition = position;
    Enlist();
}

void Rigidbody2D::MoveRotation(float degrees) {
    _hasMoveRotation = true;
    _moveRotation = degrees * kDeg2Rad;
    Enlist();
}

Vec2 Rigidbody2D::Position() const {
    // Before the body exists the transform is the only pose.
    if (!_body) return GetTransform()->Position().XY();
    b2Vec2 p = _body->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::Rotation() const {
    return _body ? _body->GetAngle() * kRad2Deg : GetTransform()->Rotation();
}

bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

}  // namespace qv
