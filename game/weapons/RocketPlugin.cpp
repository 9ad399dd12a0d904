/*
 * Times the launches and sets up each rocket. Update adds up frame time and, once the interval is
 * reached, calls SpawnRocket for each launch point that is set. SpawnRocket takes scale and damage
 * from the cannon and the height limit from the play field, then hands them to the rocket through
 * SetInfo.
 */
#include "game/weapons/RocketPlugin.h"

#include "engine/core/Time.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/Canon.h"
#include "game/weapons/RocketBullet.h"

namespace qv {
namespace {
/// Without a field (a bare set-up) the default camera's top edge bounds the climb.
constexpr float DEFAULT_TOP = 6.4f;
}  // namespace

void RocketPlugin::SetVisible(bool visible) {
    // Hiding leaves the count as it is; showing is what sets it.
    if (visible) _time = TIME_AT_SHOW;
    CanonPlugin::SetVisible(visible);
}

void RocketPlugin::Update() {
    _time += Time::deltaTime();
    if (_time < _timeSpawn) return;
    _time = 0;
    if (const Transform* left = RocketLEmitter.Get()) {
        const Vec3 p = left->Position();
        SpawnRocket({p.x, p.y});
    }
    if (const Transform* right = RocketREmitter.Get()) {
        const Vec3 p = right->Position();
        SpawnRocket({p.x, p.y});
    }
}

void RocketPlugin::SpawnRocket(Vec2 position) {
    qv::Canon* canon = Canon.Get();
    // Without a cannon there is no scale or damage to give, so nothing is spawned.
    if (!canon || !RocketBullet) return;
    const qv::PlayController* play = canon->PlayController.Get();
    const FrameGame* field = play ? play->FrameGame.Get() : nullptr;
    GameObject* go = VeskPool::Spawn(RocketBullet, field ? field->GetTransform() : nullptr);
    if (!go) return;
    Transform* t = go->GetTransform();
    const float scale = canon->GetTransform()->LocalScale().x;
    t->SetLocalScale({scale, scale, scale});
    t->SetPosition({position.x, position.y, 0});
    const float top = field ? field->VertExtent : DEFAULT_TOP;
    // Damage is the product of the two cannon values: a FirePower of 2 and a MaxSpeed of 10 give
    // 20 per rocket.
    if (auto* rocket = go->GetComponent<qv::RocketBullet>())
        rocket->SetInfo(position, top, canon->FirePower * canon->MaxSpeed);
}

}  // namespace qv
