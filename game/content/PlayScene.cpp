#include "engine/core/Engine.h"
#include "game/content/Scenes.h"
#if __has_include("game/core/PlayController.cpp")
#include "game/core/PlayController.h"
#define QV_HAVE_PLAY_CONTROLLER 1
#endif

namespace qv {

void BuildPlayScene() {
    GameObject* stage = GameObject::Create("PlayController");
#ifdef QV_HAVE_PLAY_CONTROLLER
    stage->AddComponent<PlayController>();
#else
    (void)stage;
#endif
}

}  // namespace qv
