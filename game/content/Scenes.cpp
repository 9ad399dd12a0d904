/*
 * Ties each scene name to the function that builds it, so that the engine's scene manager can
 * create a scene from its name.
 */
#include "game/content/Scenes.h"

#include "engine/core/Engine.h"
#include "game/app/GameApp.h"
#include "game/app/ScreenManager.h"

namespace qv {

void RegisterScenes() {
    SceneManager& scenes = Engine::Current().Scenes();
    scenes.Register(GameApp::LOADING_SCENE, BuildLoadingScene);
    scenes.Register(ScreenManager::MAIN_SCENE, BuildMainScene);
    scenes.Register(ScreenManager::PLAY_SCENE, BuildPlayScene);
}

}  // namespace qv
