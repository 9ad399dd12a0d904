#pragma once
// The plain boss kind: it keeps the base boss's attack and ball timers and drifts between the walls once it
// has landed, starting to the left.
#include "game/weapons/Boss.h"

namespace qv {

class Boss2 : public Boss {
public:
    /// Sideways push given once on landing (to the left); the body's template decides the speed.
    static constexpr float MOVE_FORCE = 130.f;

    /// Pushes the body to the left; the walls send it back and forth.
    void StartMove() override;
};

}  // namespace qv
