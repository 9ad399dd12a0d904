#pragma once
// The loading stage: waits a moment, then opens the play stage (or the main stage for a stored record
// that is not a first open).
#include "game/app/StageController.h"

namespace qv {

class LoadController : public StageController {
public:
    /// Seconds the loading stage is shown before the switch.
    static constexpr float LOAD_DELAY = 0.5f;

    void Start() override;

private:
    Routine StartGame();
};

}  // namespace qv
