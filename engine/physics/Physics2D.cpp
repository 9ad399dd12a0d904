/*
 * Forwards the static physics calls to the current engine's PhysicsSystem, looked up anew on each
 * call so that no pointer outlives an engine switch. The hit and collision accessors go through
 * the collider and give null without one.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace qv {

GameObject* Collision2D::GetGameObject() const { return Collider ? Collider->GetGameObject() : nullptr; }
Transform* Collision2D::GetTransform() const { return Collider ? Collider->GetTransform() : nullptr; }
GameObject* RaycastHit2D::GetGameObject() const { return Collider ? Collider->GetGameObject() : nullptr; }
Transform* RaycastHit2D::GetTransform() const { return Collider ? Collider->GetTransform() : nullptr; }

Vec2 Physics2D::Gravity() { return PhysicsSystem::Get().Gravity(); }
void Physics2D::SetGravity(Vec2 gravity) { PhysicsSystem::Get().SetGravity(gravity); }
int Physics2D::NameToLayer(std::string_view name) { return PhysicsSystem::Get().NameToLayer(name); }
std::string Physics2D::LayerToName(int layer) { return PhysicsSystem::Get().LayerToName(layer); }
void Physics2D::SetLayerName(int layer, std::string name) {
    PhysicsSystem::Get().SetLayerName(layer, std::move(name));
}

uint32_t Physics2D::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    PhysicsSystem& s = PhysicsSystem::Get();
    for (std::string_view n : names) {
        int layer = s.NameToLayer(n);
        // An unknown name yields -1, which must not reach the shift. "Default" and "UI" under
        // their initial layers 0 and 5 give 1 | 32 = 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsSystem::Get().IgnoreLayerCollision(a, b, ignore);
}
bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsSystem::Get().GetIgnoreLayerCollision(a, b);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    // Brings the colliders on the masked layers up to date first, so the ray meets them where code
    // has just moved them.
    return PhysicsSystem::Get().Raycast(origin, direction, distance, layerMask);
}

// Does nothing inside a contact callback; the fixed step syncs again after its dispatch.
void Physics2D::SyncTransforms() { PhysicsSystem::Get().Sync(); }

}  // namespace qv
