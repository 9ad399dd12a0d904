#pragma once
// The ripple of a pressed button: a ring a little larger than the button that grows by 70 units while it
// flashes in and fades out, then goes back to the pool it came from.
#include "engine/core/Object.h"
#include "game/app/BaseController.h"

namespace qv {

class Image;

class EffectButton : public BaseController {
public:
    /// Units added to the button's size at the start, and grown by over the ripple's life.
    static constexpr float START_GROWTH = 10;
    static constexpr float GROWTH = 70;
    /// Seconds of the growth (the ripple's life), of the flash in and of the fade out.
    static constexpr float LIFE = 0.5f;
    static constexpr float FADE_IN = 0.1f;
    static constexpr float FADE_OUT = 0.4f;

    /// The ripple's own picture (found when the ripple is created when the template leaves it unset).
    Ref<qv::Image> Image;

    /// Plays the ripple around `parent` (its own image when null).
    void StartEff(qv::Image* parent);

    void Awake() override;
};

}  // namespace qv
