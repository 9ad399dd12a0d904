#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/MainController.h"
#include "game/content/Scenes.h"

namespace qv {
namespace {
constexpr Color BACKDROP = Color::Bytes(24, 28, 52);
constexpr Color BUTTON = Color::Bytes(255, 176, 32);
constexpr Color LABEL = Color::Bytes(255, 255, 255);
constexpr Color TITLE = Color::Bytes(135, 225, 9);

Text* AddLabel(GameObject* go, const std::string& text, int size, Color color) {
    Text* label = go->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->SetColor(color);
    return label;
}
}  // namespace

void BuildMainScene() {
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* canvas = canvasObject->GetTransform();

    GameObject* backdrop = GameObject::Create("Backdrop", canvas);
    RectTransform::Of(backdrop)->Stretch();
    backdrop->AddComponent<Image>()->SetColor(BACKDROP);

    GameObject* title = GameObject::Create("Title", canvas);
    RectTransform* titleRect = RectTransform::Of(title);
    titleRect->SetSize({640, 160});
    titleRect->SetAnchoredPosition({0, 260});
    AddLabel(title, "QUORVANE", 96, TITLE);

    GameObject* play = GameObject::Create("ButtonPlay", canvas);
    RectTransform* playRect = RectTransform::Of(play);
    playRect->SetSize({360, 120});
    playRect->SetAnchoredPosition({0, -220});
    play->AddComponent<Image>()->SetColor(BUTTON);
    Button* button = play->AddComponent<Button>();
    GameObject* playLabel = GameObject::Create("Label", play->GetTransform());
    RectTransform::Of(playLabel)->Stretch();
    AddLabel(playLabel, "PLAY", 64, LABEL);

    GameObject* stage = GameObject::Create("MainController", canvas);
    MainController* controller = stage->AddComponent<MainController>();
    controller->ButtonPlay = button;
    controller->Rect = RectTransform::Of(stage);
}

}  // namespace qv
