#pragma once
// The rocket launcher add-on: while the cannon fires, a pair of pooled rockets leaves the two launch
// points every 1.67 s, each dealing as much as a whole volley at the cannon's top rate.
#include "engine/core/Engine.h"
#include "game/weapons/CanonPlugin.h"

namespace qv {

class Canon;

class RocketPlugin : public CanonPlugin {
public:
    /// Seconds between two pairs.
    static constexpr float SPAWN_INTERVAL = 1.67f;
    /// Time counted at every activation, so the first pair leaves 0.83 s after firing starts.
    static constexpr float TIME_AT_SHOW = 0.84f;

    /// The cannon that carries the launcher (set in the template).
    Ref<qv::Canon> Canon;
    /// Left and right launch points (set in the template).
    Ref<Transform> RocketLEmitter;
    Ref<Transform> RocketREmitter;
    /// Template of one rocket, spawned through the pool (not owned).
    const Prefab* RocketBullet = nullptr;

    /// Shows or hides the launcher; showing restarts the pair timer at 0.84 s.
    void SetVisible(bool visible) override;
    /// Launches one rocket at a world point: pooled under the play field, scaled like the cannon, armed
    /// with the field's top edge and FirePower × MaxSpeed.
    void SpawnRocket(Vec2 position);

    /// Seconds counted towards the next pair.
    float TimeCounted() const { return _time; }

    void Update() override;

private:
    float _timeSpawn = SPAWN_INTERVAL;
    float _time = TIME_AT_SHOW;
};

}  // namespace qv
