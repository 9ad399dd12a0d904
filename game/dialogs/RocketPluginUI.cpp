/*
 * Accumulates frame time while enabled and launches one preview rocket from each emitter that is
 * set whenever the interval is reached.
 */
#include "game/dialogs/RocketPluginUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/dialogs/CanonItem.h"
#include "game/effects/VeskPool.h"

namespace qv {

void RocketPluginUI::OnEnable() { _time = TIME_START; }

void RocketPluginUI::Update() {
    _time += Time::deltaTime();
    if (_time < _timeSpawn) return;
    // Drops any excess, so a long frame launches one salvo, not several.
    _time = 0;
    if (GameObject* left = RocketLEmitter.Get()) SpawnRocket(left->GetTransform()->Position());
    if (GameObject* right = RocketREmitter.Get()) SpawnRocket(right->GetTransform()->Position());
}

void RocketPluginUI::SpawnRocket(Vec3 position) {
    qv::CanonItem* item = CanonItem.Get();
    Transform* t = item ? item->GetTransform() : nullptr;
    // Stops early if the hierarchy is shallower, and then nothing is spawned.
    for (int up = 0; up < 3 && t; ++up) t = t->Parent();
    if (!t || !RocketBulletUI) return;
    if (GameObject* rocket = VeskPool::Spawn(RocketBulletUI, t))
        rocket->GetTransform()->SetPosition({position.x, position.y, 0});
}

}  // namespace qv
