#include "game/weapons/Boss2.h"

#include "engine/physics/Rigidbody2D.h"

namespace qv {

void Boss2::StartMove() {
    if (Rigidbody2D* body = Body.Get()) body->AddForce({-MOVE_FORCE, 0});
}

}  // namespace qv
