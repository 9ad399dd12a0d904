#pragma once
// Base of the controllers that own a stage (loading, main, play); the screen manager opens and closes them.
#include "game/app/BaseController.h"

namespace qv {

class StageController : public BaseController {
public:
    /// Called by the screen manager once the stage's scene is loaded and the switch is complete.
    virtual void OnStageOpen() {}
    /// Called by the screen manager when a switch away from this stage starts.
    virtual void OnStageClose() {}
};

}  // namespace qv
