/*
 * Assembles the play stage in three steps. First come the collision layers, the camera, the field,
 * the spawners, the effects and the canvas with its HUD and menu. Then the play controller is
 * created and given all of these, along with the prefabs and sprites it picks from by number.
 * Last, the parts that need the controller get a link back to it, which can only happen once it
 * exists.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/app/CanvasFit.h"
#include "game/content/Backdrops.h"
#include "game/content/BallTemplates.h"
#include "game/content/FieldBuilder.h"
#include "game/content/HudBuilder.h"
#include "game/content/Layers.h"
#include "game/content/MenuBuilder.h"
#include "game/content/Scenes.h"
#include "game/content/WeaponTemplates.h"
#include "game/core/BallsManager.h"
#include "game/core/EndlessSpawnBall.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/effects/EffectController.h"
#include "game/menu/MenuUI.h"
#include "game/menu/ModeGame.h"

#include <string>

namespace qv {
namespace {

// The view is 2 * 6.4 = 12.8 world units high, so one unit matches 100 design units of the
// 1280-high canvas.
constexpr float CAMERA_HALF_HEIGHT = 6.4f;
// Ids run from 0, so this loads Boss_0 and Boss_1. Raising the count needs a prefab with the next
// number.
constexpr int BOSS_COUNT = 2;
// Covers bullet_0 to bullet_11.
constexpr int BULLET_SPRITE_COUNT = 12;
/// The shield is drawn over the cannon and its add-on.
constexpr int SHIELD_SORTING_ORDER = WeaponTuning::PLUGIN_ORDER + 1;

// Creates an object at the scene's root, at the origin unless a position is given.
GameObject* NewNode(const char* name, Vec3 position = {}) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    return go;
}

}  // namespace

void BuildPlayScene() {
    SetupPhysicsLayers();
    Engine& engine = Engine::Current();

    // Set back to z -10 so that the field, which lies around z 0, is in front of the camera.
    GameObject* cameraObject = NewNode("Main Camera", {0, 0, -10});
    cameraObject->AddComponent<Camera>()->SetOrthographicSize(CAMERA_HALF_HEIGHT);

    GameObject* backgroundParent = NewNode("BackgroundParent");
    FrameGame* field = BuildPlayField(nullptr);
    // Cannons hang under this node, whose origin is on the ground's top edge, so a cannon's local
    // y of 0 is ground level.
    GameObject* canonParent = NewNode("CanonParent", {0, FieldTuning::GROUND_TOP, 0});

    // A root object of its own, not a child of the cannon's parent: it only starts at the same
    // spot and does not follow that parent by itself.
    GameObject* shield = NewNode("Shield", {0, FieldTuning::GROUND_TOP, 0});
    auto* shieldPicture = shield->AddComponent<SpriteRenderer>();
    shieldPicture->SetSprite("Images/Effect/shield");
    shieldPicture->SetSortingOrder(SHIELD_SORTING_ORDER);
    // Hidden at the start; the play controller holds the reference through which it can be shown.
    shield->SetActive(false);

    auto* generator = NewNode("BallsManager")->AddComponent<BallsManager>();
    auto* survival = NewNode("EndlessSpawnBall")->AddComponent<EndlessSpawnBall>();
    EffectController* effects = BuildEffectController(nullptr);

    GameObject* canvasObject = GameObject::Create("Canvas");
    CanvasFit::AddTo(*canvasObject);
    Transform* canvas = canvasObject->GetTransform();
    PlayUI* hud = BuildPlayHud(canvas);
    MenuUI* menu = BuildMenu(canvas);

    auto* play = NewNode("PlayController")->AddComponent<PlayController>();
    play->FrameGame = field;
    play->BallsManager = generator;
    play->EndlessSpawnBall = survival;
    play->CanonParent = canonParent->GetTransform();
    play->BackgroundParent = backgroundParent->GetTransform();
    play->Shield = shield;
    play->EffectController = effects;
    play->PlayUI = hud;
    play->MenuUI = menu;
    // In this and the next three loops the list index equals the id in the asset's name. Skipping
    // or reordering an entry would shift every later id.
    for (int id = 0; id < WeaponTuning::CANON_COUNT; ++id)
        play->CanonPrefabs.push_back(engine.LoadPrefab(CanonPrefabPath(id)));
    for (int id = 0; id < BackdropTuning::BACKDROP_COUNT; ++id)
        play->BackgroundPrefabs.push_back(engine.LoadPrefab(BackdropPrefabPath(id)));
    for (int id = 0; id < BOSS_COUNT; ++id)
        play->BossPrefabs.push_back(engine.LoadPrefab("Prefabs/Boss/Boss_" + std::to_string(id)));
    for (int id = 0; id < BULLET_SPRITE_COUNT; ++id)
        play->BulletSprites.push_back(Sprites::Load("Images/Gameplay/Bullet/bullet_" + std::to_string(id)));

    // The selector is reached through the menu that built it, and is linked only if the menu holds
    // one.
    if (ModeGame* mode = menu->ModeGame.Get()) mode->PlayController = play;
    field->PlayController = play;
    generator->PlayController = play;
    survival->PlayController = play;
    // The effect controller is treated as optional, so the stage is still wired when there is
    // none.
    if (effects) effects->PlayController = play;
}

}  // namespace qv
