#include "game/app/ScreenManager.h"

#include "game/app/AppContext.h"
#include "game/app/MainController.h"
#include "game/core/PlayController.h"

namespace qv {

bool ScreenManager::isLoadScreen() {
    AppContext* ctx = AppContext::GetIfAny();
    return ctx && ctx->IsLoadScreen;
}
void ScreenManager::setIsLoadScreen(bool value) { AppContext::Get().IsLoadScreen = value; }

void ScreenManager::OpenStage(StateGame state, CallBack callBack) {
    setIsLoadScreen(true);
    StopAllRoutines();
    StartRoutine(_OpenStage(state, std::move(callBack)));
}

// Inputs: the requested stage and an optional callback. State: currentStage, stateGame, backState and the
// scene being loaded. Outputs: the new stage opened at least one frame after the load is seen finished;
// a scene without the expected controller leaves currentStage null and opens nothing.
Routine ScreenManager::_OpenStage(StateGame state, CallBack callBack) {
    if (StageController* current = currentStage.Live()) current->OnStageClose();
    backState = stateGame;
    stateGame = state;
    auto load = Engine::Current().Scenes().LoadSceneAsync(state == StateGame::MAIN ? MAIN_SCENE : PLAY_SCENE);
    bool loaded = false;
    do {
        loaded = load->isDone;
        co_await NextFrame();
    } while (!loaded);

    Engine& engine = Engine::Current();
    if (state == StateGame::MAIN) {
        MainController = engine.FindObjectOfType<qv::MainController>();
        currentStage = MainController.Get();
    } else if (state == StateGame::PLAY) {
        PlayController = engine.FindObjectOfType<qv::PlayController>();
        currentStage = PlayController.Get();
    }
    if (callBack) callBack();
    if (stateGame == state) {
        setIsLoadScreen(false);
        if (StageController* opened = currentStage.Live()) opened->OnStageOpen();
    }
}

}  // namespace qv
