#pragma once
// The app controller: lives in the loading scene, survives every scene load, carries the six services as
// child components and publishes them; fixes the frame rate, keeps the screen awake and saves the record
// when the app is paused, resumed or quit.
#include "game/app/BaseController.h"

#include <string>

namespace qv {

class DialogManager;
class ScreenManager;
class AudioController;
class AdsController;
class AnalyticsController;
class PlayServiceController;

class GameController : public BaseController {
public:
    /// Design size of the canvas in units.
    static constexpr float SCREEN_GRAPHIC_WIDTH = 720.f;
    static constexpr float SCREEN_GRAPHIC_HEIGHT = 1280.f;
    /// Frame rate asked of the engine.
    static constexpr int TARGET_FRAME_RATE = 60;

    /// The services, published when the app controller is created. Null while no app controller exists
    /// (or when its scene lacks that service).
    static qv::DialogManager* DialogManager();
    static qv::ScreenManager* ScreenManager();
    static qv::AudioController* AudioController();
    static qv::AdsController* AdsController();
    static qv::AnalyticsController* AnalyticsController();
    static qv::PlayServiceController* PlayServiceController();

    /// The app controller (through the BaseController cache); null while none exists.
    static GameController* Instance() { return BaseController::GameController(); }
    /// Address of the game's page in the app store (a build setting).
    static std::string LinkGame();

    /// Canvas design height over the screen height in pixels, computed when the controller is created.
    float CanvasScale = 1.f;
    float HexaScale = 1.f;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace qv
