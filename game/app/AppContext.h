#pragma once
// Everything the game's static accessors read (GameController's services, the panels' play controller
// cache …), held by the current engine so that it dies with it: a test that throws its app away leaves
// nothing behind for the next one.
#include "engine/core/Engine.h"

#include <memory>

namespace qv {

class GameController;
class DialogManager;
class ScreenManager;
class AudioController;
class AdsController;
class AnalyticsController;
class PlayServiceController;
class PlayController;
class AdsProvider;
class AnalyticsProvider;
class PlayServiceProvider;

/// The app-wide state of one engine. Lives as an engine system; reach it with AppContext::Get().
class AppContext : public EngineSystem {
public:
    /// The current engine's context, created empty on first use. Throws when no engine exists.
    static AppContext& Get();
    /// The current engine's context, or null when there is no engine or it has none yet.
    static AppContext* GetIfAny();

    /// Cache behind BaseController::GameController (looked up by type when unset or destroyed).
    Ref<qv::GameController> GameController;
    /// The six services, published once by the app controller when it is created.
    Ref<qv::DialogManager> DialogManager;
    Ref<qv::ScreenManager> ScreenManager;
    Ref<qv::AudioController> AudioController;
    Ref<qv::AdsController> AdsController;
    Ref<qv::AnalyticsController> AnalyticsController;
    Ref<qv::PlayServiceController> PlayServiceController;
    /// ScreenManager::isLoadScreen: a stage switch is under way.
    bool IsLoadScreen = false;
    /// Cache behind GameState::PlayController.
    Ref<qv::PlayController> PanelPlayController;

    /// Providers the facades plug in when they are created; null: the facade does nothing.
    std::shared_ptr<AdsProvider> AdsProviderToPlug;
    std::shared_ptr<AnalyticsProvider> AnalyticsProviderToPlug;
    std::shared_ptr<PlayServiceProvider> PlayServiceProviderToPlug;
};

}  // namespace qv
