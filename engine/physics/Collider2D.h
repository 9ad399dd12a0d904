#pragma once
// Base of the collider shapes: trigger switch, offset, material, bounds and the body it belongs to.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"

#include <cstdint>

class b2Body;
class b2Fixture;

namespace qv {

class PhysicsSystem;
class Rigidbody2D;

/// A shape in the physics world. It belongs to the nearest Rigidbody2D on its object or a parent; without one
/// it is a static body of its own. Sizes and the offset are in the object's local units and follow its world
/// scale. Changes take effect at the next fixed step (or physics query), and after the dispatch when made
/// inside a contact callback.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    /// A trigger reports overlaps (OnTrigger…2D) and pushes nothing; a solid collider collides.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// Centre of the shape in the object's local space, units (before scale).
    Vec2 Offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    PhysicsMaterial2D SharedMaterial() const { return _material; }
    void SetSharedMaterial(const PhysicsMaterial2D& material);

    /// World-space axis-aligned box around the shape as the transform places it now.
    virtual Rect Bounds() const = 0;
    /// The body this collider moves with, or null for a static collider.
    Rigidbody2D* AttachedRigidbody() const;

    /// Creation order in this engine's physics; orders contacts deterministically.
    uint32_t Serial() const { return _serial; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    uint8_t Roles() const override { return ROLE_PHYSICS; }

protected:
    Collider2D() = default;
    /// Shape of the collider in a body frame; `toBody` maps the object's local space into it and
    /// `scale` is the object's world scale.
    struct Geometry {
        bool circle = true;
        Vec2 center;
        float angle = 0;  // radians, boxes only
        Vec2 half;        // half extents of a box, or (radius, radius)
        bool operator==(const Geometry&) const = default;
    };
    virtual Geometry ComputeGeometry(const Affine2& toBody, float angleInBody, Vec3 scale) const = 0;
    /// Size or radius changed: rebuild the shape at the next sync.
    void MarkShapeDirty();

private:
    friend class PhysicsSystem;
    friend class Rigidbody2D;

    // What every sync pass reads of each listed collider comes first, together, right after the
    // component's transform: the pass touches one or two lines of each.
    b2Fixture* _fixture = nullptr;
    b2Body* _staticBody = nullptr;  // own body while no Rigidbody2D carries the collider
    Rigidbody2D* _attached = nullptr;
    uint32_t _geometryVersion = 0;  // transform version the shape was computed at
    int _layer = 0;                 // the layer its fixture was filtered with
    int _objectLayer = 0;           // its object's layer now (kept here so a query need not visit the object)
    bool _active = false;           // between OnEnable and OnDisable
    bool _listed = false;           // on the physics system's visit list
    bool _shapeDirty = true, _attachDirty = true, _materialDirty = false;
    // Its body keeps this collider's fixture while both are off (the body's _parked names it): kept here
    // too, so a sync pass over the colliders need not visit their bodies to tell.
    bool _parked = false;
    bool _isTrigger = false;

    Vec2 _offset;
    PhysicsMaterial2D _material;

    // bridge state
    PhysicsSystem* _system = nullptr;
    uint32_t _serial = 0;
    uint32_t _generation = 0;  // bumped when the collider leaves the world: its contacts start afresh
    Vec3 _geometryScale;       // world scale it was computed at, on the body's own object (else NaN)
    uintptr_t _chain = 0;      // signature of the parent chain (reparenting changes the body)
    Geometry _geometry;
    void OnLayerChanged() override;
};

}  // namespace qv
