#pragma once
// One blood drop: falls from the lower part of a hit ball (or boss hit zone) to just below it, spread
// across its width, in its colour, and removes itself when it lands.
#include "game/app/BaseController.h"

namespace qv {

class Ball;
class BossHit;
class SpriteRenderer;

class BloodEffect : public BaseController {
public:
    /// The drop's sprite (template).
    Ref<SpriteRenderer> Picture;

    /// Starts the drop for a ball: placed under its centre, coloured like its picture. The drop moves in
    /// its parent's space (the effect controller's, at the world origin).
    void StartEffect(Ball* ball);
    /// Same for a boss hit zone, in its BloodColor.
    void StartEffect(BossHit* bossHit);

private:
    void Run(Vec2 center, Vec2 size, Color color);
};

}  // namespace qv
