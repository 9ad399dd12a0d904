#pragma once
// The burst of a broken ball: three rings in one of the palette's colours grow and fade, streaks fly out
// and blobs drift, then the effect removes itself.
#include "game/app/BaseController.h"

namespace qv {

class Ball;
class SpriteRenderer;

class ExplosiveEffect : public BaseController {
public:
    /// Seconds until the effect removes itself (the end of the first ring's fade).
    static constexpr float LIFE = 0.6f;
    /// The three ring sprites (template).
    Ref<SpriteRenderer> Circle1;
    Ref<SpriteRenderer> Circle2;
    Ref<SpriteRenderer> Circle3;
    /// Templates of one streak and one blob (sprites; not owned).
    const Prefab* Line = nullptr;
    const Prefab* BallBlur = nullptr;

    /// Starts the burst at a ball, sized by the ball (never smaller than scale 0.4); the largest balls
    /// show two rings.
    void StartEffect(Ball* ball);

    /// The palette colour the burst took (for tests).
    Color BurstColor() const { return _color; }

private:
    Color _color = Color::White();
};

}  // namespace qv
