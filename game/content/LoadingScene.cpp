/*
 * Builds the first stage: a persistent app object with its services as children, then a separate
 * load controller and the loading picture. The services are created first, the app controller is
 * added on top of them, and the screen manager is finally handed the load controller.
 */
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/GameController.h"
#include "game/app/LoadController.h"
#include "game/app/PlayServiceController.h"
#include "game/app/ScreenManager.h"
#include "game/content/Scenes.h"
#include "game/content/TitleScreen.h"
#include "game/content/UiKit.h"
#include "game/dialogs/DialogManager.h"

namespace qv {
namespace {
/// What the player sees for the moment the loading stage lasts.
void BuildLoadingScreen() {
    // Shares its backdrop with the main stage, which starts from the same title screen.
    Transform* canvas = BuildTitleScreen();
    ui::Label(ui::Node("Loading", canvas, {0.5f, 0.5f}, {0, -220}, {640, 80}), "LOADING", 44);
}
}  // namespace

void BuildLoadingScene() {
    // The app controller and its services; the controller's Awake finds them among its children.
    GameObject* app = GameObject::Create("GameController");
    GameObject::Create("DialogManager", app->GetTransform())->AddComponent<DialogManager>();
    auto* screens = GameObject::Create("ScreenManager", app->GetTransform())->AddComponent<ScreenManager>();
    GameObject* audio = GameObject::Create("AudioController", app->GetTransform());
    audio->AddComponent<AudioController>();
    GameObject::Create("AdsController", app->GetTransform())->AddComponent<AdsController>();
    GameObject::Create("AnalyticsController", app->GetTransform())->AddComponent<AnalyticsController>();
    GameObject::Create("PlayServiceController", app->GetTransform())->AddComponent<PlayServiceController>();
    // Added after the service children, because its Awake looks for them.
    app->AddComponent<GameController>();

    // Created at the root and not under the app object, so it does not share the app's life across
    // scene loads.
    screens->LoadController = GameObject::Create("LoadController")->AddComponent<LoadController>();
    BuildLoadingScreen();
}

}  // namespace qv
