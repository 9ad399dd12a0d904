#pragma once
// A preview bullet of the cannon shop: climbs in its parent's space and goes back to the pool once it is
// past the top of the shop's stage.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qv {

class BulletUI : public Behaviour {
public:
    /// Local y above which the bullet is recycled (canvas units in its parent's space).
    static constexpr float TOP = 300;

    /// Climbs by its velocity; past TOP it is given back to the pool.
    void Update() override;

private:
    /// Canvas units per second in the parent's space.
    Vec3 _bulletVelocity{0, 800, 0};
};

}  // namespace qv
