#pragma once
// The main stage: a title screen with one play button that opens the play stage.
#include "game/app/StageController.h"

namespace qv {

class Button;
class RectTransform;

class MainController : public StageController {
public:
    /// The play button; its click opens the play stage.
    Ref<qv::Button> ButtonPlay;
    /// The controller's own rectangle (laid out by the scene; not used by any operation).
    Ref<RectTransform> Rect;

    /// Switches to the play stage.
    void Play();

    void Start() override;
    void OnStageOpen() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace qv
