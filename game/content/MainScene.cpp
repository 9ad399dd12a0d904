#include "engine/core/Engine.h"
#include "game/app/MainController.h"
#include "game/content/Scenes.h"

namespace qv {

void BuildMainScene() {
    GameObject* stage = GameObject::Create("MainController");
    stage->AddComponent<MainController>();
}

}  // namespace qv
