#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/AdsController.h"
#include "game/app/AnalyticsController.h"
#include "game/app/AudioController.h"
#include "game/app/GameController.h"
#include "game/app/LoadController.h"
#include "game/app/PlayServiceController.h"
#include "game/app/ScreenManager.h"
#include "game/content/Scenes.h"
#include "game/dialogs/DialogManager.h"

namespace qv {
namespace {
constexpr Color BACKDROP = Color::Bytes(24, 28, 52);
constexpr Color TITLE = Color::Bytes(135, 225, 9);
constexpr Color LABEL = Color::Bytes(200, 206, 230);

/// What the player sees for the moment the loading stage lasts: the backdrop, the title and a label.
void BuildLoadingScreen() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->GetTransform();
    GameObject* backdrop = GameObject::Create("Backdrop", canvas);
    RectTransform::Of(backdrop)->Stretch();
    backdrop->AddComponent<Image>()->SetColor(BACKDROP);
    struct Line {
        const char* text;
        float y;
        int size;
        Color color;
    };
    for (const Line& line : {Line{"QUORVANE", 120, 96, TITLE}, Line{"LOADING", -120, 40, LABEL}}) {
        GameObject* go = GameObject::Create(line.text, canvas);
        RectTransform* rect = RectTransform::Of(go);
        rect->SetSize({640, 140});
        rect->SetAnchoredPosition({0, line.y});
        Text* text = go->AddComponent<Text>();
        text->SetText(line.text);
        text->SetFontSize(line.size);
        text->SetAlignment(TextAnchor::MiddleCenter);
        text->SetColor(line.color);
    }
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
    app->AddComponent<GameController>();

    screens->LoadController = GameObject::Create("LoadController")->AddComponent<LoadController>();
    BuildLoadingScreen();
}

}  // namespace qv
