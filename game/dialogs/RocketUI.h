#pragma once
// A preview rocket of the cannon shop: climbs, leaves a puff of smoke every 0.05 s and goes back to the
// pool once it is past the top of the shop's stage.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

struct Prefab;

class RocketUI : public Behaviour {
public:
    /// Local y above which the rocket is recycled.
    static constexpr float TOP = 300;
    /// Seconds between two puffs.
    static constexpr float DUST_INTERVAL = 0.05f;

    /// Colour of a fresh puff, and the colour it turns to halfway through its life.
    Color Color1 = Color::White();
    Color Color2 = Color::White();
    /// The two puff templates (UI images), picked at random. Not owned.
    const Prefab* Dust1 = nullptr;
    const Prefab* Dust2 = nullptr;

    /// One puff behind the rocket: spawned under the rocket's parent, shrinking, turning and fading
    /// through Color2 to white over 0.4–0.5 s, then given back to the pool.
    void SpawnDust();

    void Update() override;

private:
    Vec3 _velocity{0, 400, 0};
    float _time = 0;
};

}  // namespace qv
