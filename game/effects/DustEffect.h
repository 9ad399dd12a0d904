#pragma once
// A puff of dust at a landing ball's lowest point: a few soft blobs drift out and fade, then the effect
// removes itself.
#include "game/app/BaseController.h"

namespace qv {

class Ball;

class DustEffect : public BaseController {
public:
    /// Seconds until the effect removes itself with its blobs.
    static constexpr float LIFE = 0.6f;
    /// Template of one dust blob (a sprite; not owned).
    const Prefab* BallBlur = nullptr;

    /// Starts the puff under a ball, sized by the ball (never smaller than scale 0.4).
    void StartEffect(Ball* ball);
};

}  // namespace qv
