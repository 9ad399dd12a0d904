#pragma once
// On each button that offers a rewarded video: a spinner and a disabled button while no video is ready,
// the video icon and an enabled button once one is.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"

namespace qv {

class Button;
class Image;

class AdButton : public Behaviour {
public:
    /// Seconds of one full turn of the spinner.
    static constexpr float SPIN_TIME = 2.f;

    Ref<qv::Button> Button;
    /// Spinner shown while no video is ready.
    Ref<Image> Load;
    /// Video icon shown once one is.
    Ref<Image> Icon;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    TweenHandle _spin;
};

}  // namespace qv
