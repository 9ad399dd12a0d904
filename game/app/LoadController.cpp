/*
 * Starts a routine with the stage that waits LOAD_DELAY seconds and then opens the stage chosen by
 * the record's FirstOpen flag; without a screen manager nothing opens.
 */
#include "game/app/LoadController.h"

#include "game/app/GameController.h"
#include "game/app/ScreenManager.h"
#include "game/core/Preference.h"

namespace qv {

void LoadController::Start() {
    StageController::Start();
    StartRoutine(StartGame());
}

Routine LoadController::StartGame() {
    co_await WaitSeconds(LOAD_DELAY);
    if (qv::ScreenManager* screens = GameController::ScreenManager())
        screens->OpenStage(Preference::Instance().DataGame.FirstOpen ? StateGame::PLAY : StateGame::MAIN);
}

}  // namespace qv
