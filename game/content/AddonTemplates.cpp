#include "game/content/AddonTemplates.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/Layers.h"
#include "game/content/WeaponTemplates.h"
#include "game/weapons/Canon.h"
#include "game/weapons/LaserHit.h"
#include "game/weapons/LazeBullet.h"
#include "game/weapons/LazeLine.h"
#include "game/weapons/RocketBullet.h"
#include "game/weapons/RocketPlugin.h"

#include <string>

namespace qv {
namespace {

/// Draw order: smoke under the rockets, the beams under the hands, the marker on top.
constexpr int SMOKE_ORDER = WeaponTuning::BULLET_ORDER - 1;
constexpr int ROCKET_ORDER = WeaponTuning::BULLET_ORDER;
constexpr int BEAM_ORDER = WeaponTuning::PLUGIN_ORDER;
constexpr int HAND_ORDER = WeaponTuning::PLUGIN_ORDER + 1;
constexpr int MARKER_ORDER = WeaponTuning::PLUGIN_ORDER + 2;

/// Beam colours of the two laser cannons: a hot core at the hand fading a little towards the end.
constexpr Color PINK_BEAM{1.f, 0.42f, 0.82f, 0.95f};
constexpr Color TEAL_BEAM{0.35f, 0.95f, 0.9f, 0.95f};
constexpr float BEAM_END_ALPHA = 0.6f;

GameObject* Child(GameObject& parent, const char* name, Vec2 at = {}) {
    GameObject* go = GameObject::Create(name, parent.GetTransform());
    go->GetTransform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

SpriteRenderer* AddSprite(GameObject& go, const char* path, int order) {
    auto* sprite = go.AddComponent<SpriteRenderer>();
    sprite->SetSprite(path);
    sprite->SetSortingOrder(order);
    return sprite;
}

/// Moved by code and sensing dynamic balls: a kinematic body on the weapons' layer.
void MakeKinematic(GameObject& go) {
    go.SetLayer(Layers::BULLET);
    go.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
}

/// A smoke puff: the picture sits on a child so that the rocket's 0.4 to 0.5 puff scale gives puffs about
/// as wide as the rocket is long.
void BuildPuff(GameObject& root, const char* sprite) {
    GameObject* picture = Child(root, "Picture");
    picture->GetTransform()->SetLocalScale({AddonTuning::PUFF_SIZE, AddonTuning::PUFF_SIZE, 1});
    AddSprite(*picture, sprite, SMOKE_ORDER);
}

void BuildRocket(GameObject& root) {
    MakeKinematic(root);
    AddSprite(root, "Images/Effect/rocket", ROCKET_ORDER);
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize({AddonTuning::ROCKET_WIDTH, AddonTuning::ROCKET_HEIGHT});
    box->SetIsTrigger(true);
    auto* rocket = root.AddComponent<RocketBullet>();
    rocket->BoxCollider = box;
    rocket->Color1 = AddonTuning::SMOKE_COLOR_1;
    rocket->Color2 = AddonTuning::SMOKE_COLOR_2;
    const Engine& engine = Engine::Current();
    rocket->Dust1 = engine.LoadPrefab(SMOKE_1_PREFAB);
    rocket->Dust2 = engine.LoadPrefab(SMOKE_2_PREFAB);
}

/// One beam under its pivot (a child of the hand): the line, its trigger along the full reach, the origin
/// a little ahead of the lens and the marker at full length.
LazeLine* BuildBeam(GameObject& hand, Canon& canon, const char* name, Color color) {
    GameObject* pivot = Child(hand, (std::string(name) + "Pivot").c_str());
    GameObject* beamObject = Child(*pivot, name);
    MakeKinematic(*beamObject);
    auto* line = beamObject->AddComponent<LineRenderer>();
    line->SetUseWorldSpace(true);
    line->SetWidths(AddonTuning::BEAM_WIDTH, AddonTuning::BEAM_END_WIDTH);
    line->SetColors(color, {color.r, color.g, color.b, BEAM_END_ALPHA});
    line->SetSortingOrder(BEAM_ORDER);
    auto* box = beamObject->AddComponent<BoxCollider2D>();
    box->SetSize({AddonTuning::BEAM_WIDTH, LazeLine::LENGTH});
    box->SetOffset({0, LazeLine::LENGTH * 0.5f});
    box->SetIsTrigger(true);

    GameObject* origin = Child(*beamObject, "Hand", {0, AddonTuning::BEAM_START});
    GameObject* marker = Child(*beamObject, "LaserHit", {0, LazeLine::LENGTH});
    MakeKinematic(*marker);
    auto* markerBox = marker->AddComponent<CircleCollider2D>();
    markerBox->SetRadius(AddonTuning::MARKER_RADIUS);
    markerBox->SetIsTrigger(true);
    auto* hit = marker->AddComponent<LaserHit>();
    hit->Picture = AddSprite(*marker, "Images/Effect/laser_hit", MARKER_ORDER);
    hit->Canon = &canon;

    auto* laze = beamObject->AddComponent<LazeLine>();
    laze->Canon = &canon;
    laze->Beam = line;
    laze->LaserHit = marker;
    laze->Hand = origin;
    return laze;
}

}  // namespace

void RegisterAddonTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(SMOKE_1_PREFAB, "Smoke1",
                          [](GameObject& root) { BuildPuff(root, "Images/Effect/smoke_1"); });
    engine.RegisterPrefab(SMOKE_2_PREFAB, "Smoke2",
                          [](GameObject& root) { BuildPuff(root, "Images/Effect/smoke_2"); });
    engine.RegisterPrefab(ROCKET_PREFAB, "Rocket", BuildRocket);
}

CanonPlugin* BuildLaserAddon(GameObject& slot, Canon& canon, int canonId, Vec2 left, Vec2 right) {
    // Added before the beams so that in every frame the hands are placed before the beams trace from them.
    auto* laser = slot.AddComponent<LazeBullet>();
    laser->Canon = &canon;
    const Color color = canonId == 8 ? TEAL_BEAM : PINK_BEAM;
    GameObject* handLeft = Child(slot, "HandLeft", left);
    GameObject* handRight = Child(slot, "HandRight", right);
    laser->HandLeft = AddSprite(*handLeft, "Images/Effect/laser_hand", HAND_ORDER);
    laser->HandRight = AddSprite(*handRight, "Images/Effect/laser_hand", HAND_ORDER);
    laser->LeftLaze = BuildBeam(*handLeft, canon, "LazeLeft", color);
    laser->RightLaze = BuildBeam(*handRight, canon, "LazeRight", color);
    return laser;
}

CanonPlugin* BuildRocketAddon(GameObject& slot, Canon& canon, Vec2 left, Vec2 right) {
    auto* launcher = slot.AddComponent<RocketPlugin>();
    launcher->Canon = &canon;
    launcher->RocketLEmitter = Child(slot, "RocketLEmitter", left)->GetTransform();
    launcher->RocketREmitter = Child(slot, "RocketREmitter", right)->GetTransform();
    launcher->RocketBullet = Engine::Current().LoadPrefab(ROCKET_PREFAB);
    return launcher;
}

}  // namespace qv
