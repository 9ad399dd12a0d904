#pragma once
// The "slide to play" hint of the menu: a hand with three trailing swoosh marks sweeps 300 units from
// left to right, fades out and starts again every 2.1 s, for as long as its object exists.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/app/BaseController.h"

namespace qv {

class Image;

class SlideToShoot : public BaseController {
public:
    /// Sweep distance, units; seconds of the fade in, the slide and the fade out; the marks' opacity.
    static constexpr float SWEEP = 300;
    static constexpr float FADE_IN = 0.1f;
    static constexpr float SLIDE = 1.f;
    static constexpr float FADE_OUT = 0.2f;
    static constexpr float MARK_ALPHA = 0.8f;
    /// Seconds from the start of one sweep to the next.
    static constexpr float PERIOD = 2.1f;

    /// The bar under the hand (not animated), the hand and the three marks. Set by the template.
    Ref<qv::Image> ImageBar;
    Ref<qv::Image> ImageHand;
    Ref<qv::Image> ImageSwoosh1, ImageSwoosh2, ImageSwoosh3;

    /// Starts one sweep; its last step starts the next.
    void SwipeHand();

    /// Takes the laid-out positions of the hand and the marks as where each sweep ends, then sweeps.
    void Start() override;

private:
    void StepA();
    void StepB();

    Vec3 _handPos{}, _sw1Pos{}, _sw2Pos{}, _sw3Pos{};
};

}  // namespace qv
