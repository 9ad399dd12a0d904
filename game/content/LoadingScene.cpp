#include "engine/core/Engine.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/GameController.h"
#include "game/app/LoadController.h"
#include "game/app/PlayServiceController.h"
#include "game/app/ScreenManager.h"
#include "game/content/Scenes.h"
#if __has_include("game/dialogs/DialogManager.h")
#include "game/dialogs/DialogManager.h"
#define QV_HAVE_DIALOG_MANAGER 1
#endif

namespace qv {

void BuildLoadingScene() {
    // The app controller and its services; the controller's Awake finds them among its children.
    GameObject* app = GameObject::Create("GameController");
    GameObject* dialogs = GameObject::Create("DialogManager", app->GetTransform());
#ifdef QV_HAVE_DIALOG_MANAGER
    dialogs->AddComponent<DialogManager>();
#else
    (void)dialogs;
#endif
    GameObject::Create("ScreenManager", app->GetTransform())->AddComponent<ScreenManager>();
    GameObject* audio = GameObject::Create("AudioController", app->GetTransform());
    audio->AddComponent<AudioController>();
    GameObject::Create("AdsController", app->GetTransform())->AddComponent<AdsController>();
    GameObject::Create("AnalyticsController", app->GetTransform())->AddComponent<AnalyticsController>();
    GameObject::Create("PlayServiceController", app->GetTransform())->AddComponent<PlayServiceController>();
    app->AddComponent<GameController>();

    GameObject::Create("LoadController")->AddComponent<LoadController>();
}

}  // namespace qv
