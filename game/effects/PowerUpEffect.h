#pragma once
// The upgrade flash over the cannon: it lights up, rises a little and fades, then removes itself.
#include "game/app/BaseController.h"

namespace qv {

class SpriteRenderer;

class PowerUpEffect : public BaseController {
public:
    /// The flash sprite (template).
    Ref<SpriteRenderer> Picture;

    /// Starts the flash half a unit above a world point.
    void StartEffect(Vec3 position);
};

}  // namespace qv
