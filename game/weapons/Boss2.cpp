#include "game/weapons/Boss2.h"

#include "engine/physics/Rigidbody2D.h"

namespace qv {

void Boss2::StartMove() {
    // A boss shot down before it has landed stays where it died.
    if (Dead()) return;
    if (Rigidbody2D* body = Body.Get()) body->AddForce({-MOVE_FORCE, 0});
}

}  // namespace qv
