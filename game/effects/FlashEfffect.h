#pragma once
// The endless shine of a UI picture: a bright stripe crosses it from right to left in `time` seconds
// after a pause of `timeDelay`, again and again, from its first frame until its screen goes.
#include "engine/core/Object.h"
#include "game/app/BaseController.h"

namespace qv {

class Image;

class FlashEfffect : public BaseController {
public:
    /// The picture the shine crosses; its width sets the sweep distance. Set by the template.
    Ref<qv::Image> Image;
    /// The stripe that sweeps, laid out centred on the picture (and clipped to it). Set by the template.
    Ref<qv::Image> Flash;
    /// Seconds of one crossing, and of the pause before each.
    float time = 1.5f;
    float timeDelay = 1.5f;

    /// Puts `image` just off the picture's right edge and, after the pause, sweeps it past the left one;
    /// then starts over.
    void StartFlashEffect(qv::Image* image);

    /// Starts the shine on Flash.
    void Start() override;
};

}  // namespace qv
