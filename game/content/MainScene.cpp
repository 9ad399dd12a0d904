/*
 * Builds the title stage: a green play button on the shared title screen, and a controller that is
 * given the button.
 */
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/app/MainController.h"
#include "game/content/Scenes.h"
#include "game/content/TitleScreen.h"
#include "game/content/UiKit.h"

namespace qv {

void BuildMainScene() {
    Transform* canvas = BuildTitleScreen();
    Button* play = ui::RaisedButton("ButtonPlay", canvas, {0.5f, 0.5f}, {0, -220}, {360, 130}, "green");
    ui::Label(ui::Fill("Label", play->GetTransform()), "PLAY", 64);

    // Stretched over the whole canvas, so the controller's Rect measures the full screen area and
    // not the button.
    RectTransform* stage = ui::Fill("MainController", canvas);
    MainController* controller = stage->GetGameObject()->AddComponent<MainController>();
    controller->ButtonPlay = play;
    controller->Rect = stage;
}

}  // namespace qv
