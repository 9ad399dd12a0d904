#pragma once
// Surface of a collider: how it rubs and how it bounces.
namespace qv {

/// Copied into the collider; changing it afterwards needs SetSharedMaterial again.
struct PhysicsMaterial2D {
    /// Coulomb friction, 0 = ice; two colliders mix as the square root of the product.
    float Friction = 0.4f;
    /// Restitution 0..1, 1 = no energy lost; two colliders mix as the larger one.
    float Bounciness = 0;
};

}  // namespace qv
