#pragma once
// The rocket-launcher preview of a shop page: while shown (its page focused) it launches a pair of
// preview rockets every 1.67 s, the first pair 0.83 s after it is shown.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qv {

struct Prefab;
class CanonItem;

class RocketPluginUI : public Behaviour {
public:
    /// Seconds between two salvos.
    static constexpr float TIME_SPAWN = 1.67f;
    /// Time credited at each showing.
    static constexpr float TIME_START = 0.84f;

    /// The page this launcher belongs to. Set by the template.
    Ref<qv::CanonItem> CanonItem;
    /// The two launch points. Set by the template.
    Ref<GameObject> RocketLEmitter;
    Ref<GameObject> RocketREmitter;
    /// Template of a preview rocket: a UI image with a RocketUI. Not owned.
    const Prefab* RocketBulletUI = nullptr;

    /// One preview rocket at a canvas (world) point, under the owning page's third ancestor.
    void SpawnRocket(Vec3 position);

    void OnEnable() override;
    void Update() override;

private:
    float _timeSpawn = TIME_SPAWN;
    float _time = TIME_START;
};

}  // namespace qv
