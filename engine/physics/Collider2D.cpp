#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace qv {

Collider2D::~Collider2D() {
    if (_system) _system->Unregister(this);
}

void Collider2D::Awake() {
    _objectLayer = GetGameObject()->Layer();
    PhysicsSystem::Get().Register(this);
}

void Collider2D::OnLayerChanged() {
    _objectLayer = GetGameObject()->Layer();
    if (_attached) _attached->_colliderLayersKnown = false;
    if (_system) {
        _system->InvalidateQueryLists();  // a query may find it on other layers now
        _system->Enlist(this);            // the fixture is filtered again at the next sync
    }
}

void Collider2D::OnEnable() {
    _active = true;
    _attachDirty = true;
    if (_system) _system->Enlist(this);
}

void Collider2D::OnDisable() {
    _active = false;
    ++_generation;                       // whatever it touched, it touches afresh when it comes back
    if (_system) _system->Enlist(this);  // its fixture leaves the world at the next sync
}

void Collider2D::OnDestroy() {
    if (_system) _system->Unregister(this);
}

void Collider2D::SetIsTrigger(bool trigger) { _isTrigger = trigger; }

void Collider2D::SetOffset(Vec2 offset) {
    if (offset == _offset) return;
    _offset = offset;
    _shapeDirty = true;
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    _material = material;
    _materialDirty = true;
}

void Collider2D::MarkShapeDirty() { _shapeDirty = true; }

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (_attached) return _attached;
    return GetGameObject() ? GetGameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

}  // namespace qv
