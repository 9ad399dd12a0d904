/*
 * Moves a preview bullet by its velocity times frame time each update and despawns it once above
 * TOP.
 */
#include "game/dialogs/BulletUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/effects/VeskPool.h"

namespace qv {

void BulletUI::Update() {
    Transform* t = GetTransform();
    t->SetLocalPosition(t->LocalPosition() + _bulletVelocity * Time::deltaTime());
    if (t->LocalPosition().y > TOP) VeskPool::Despawn(GetGameObject());
}

}  // namespace qv
