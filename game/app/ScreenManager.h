#pragma once
// Switches between the stages: closes the open stage controller, loads the next scene in the background,
// finds that scene's stage controller and opens it.
#include "game/app/BaseController.h"
#include "game/app/StateGame.h"

#include <functional>

namespace qv {

class StageController;
class LoadController;
class MainController;
class PlayController;

class ScreenManager : public BaseController {
public:
    using CallBack = std::function<void()>;

    /// Scene of the main stage.
    static constexpr const char* MAIN_SCENE = "Main";
    /// Scene of the play stage.
    static constexpr const char* PLAY_SCENE = "Play";

    /// True from a switch request until the new stage has been opened (false while no app runs).
    static bool isLoadScreen();
    static void setIsLoadScreen(bool value);

    /// Loading-stage controller (kept for the scene's sake; never read).
    Ref<qv::LoadController> LoadController;
    /// The play-stage controller, set each time the play stage is entered.
    Ref<qv::PlayController> PlayController;
    /// The main-stage controller, set each time the main stage is entered.
    Ref<qv::MainController> MainController;
    /// The stage controller now open; null before the first switch or when a scene had none.
    Ref<StageController> currentStage;
    /// The stage now shown or being entered.
    StateGame stateGame = StateGame::LOAD;
    /// The stage shown before the last switch.
    StateGame backState = StateGame::LOAD;

    /// Starts a switch to a stage and returns at once; an unfinished earlier switch is abandoned
    /// (its callback never runs and its stage is not opened).
    void OpenStage(StateGame state, CallBack callBack = nullptr);

private:
    Routine _OpenStage(StateGame state, CallBack callBack);
};

}  // namespace qv
