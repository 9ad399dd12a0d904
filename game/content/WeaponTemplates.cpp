/*
 * Supplies the engine with builders for the cannons, the bullet and the battle effects, and
 * assembles the EffectController that refers to the effect prefabs. Each builder receives a root
 * object, adds its components and links them through their public fields. A cannon takes its
 * animations, collider, muzzle and add-on emitters from its skeleton's meta, and any value that is
 * missing or of the wrong type falls back to a default. Composite effects load their smaller
 * pieces by path, so registration has to be complete before these templates are used.
 */
#include "game/content/WeaponTemplates.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "game/content/AddonTemplates.h"
#include "game/content/Layers.h"
#include "game/effects/BloodEffect.h"
#include "game/effects/DustEffect.h"
#include "game/effects/EffectController.h"
#include "game/effects/ExplosiveEffect.h"
#include "game/effects/PowerUpEffect.h"
#include "game/effects/SpriteSheetEff.h"
#include "game/effects/TextBlood.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Canon.h"
#include "game/weapons/CanonPlugin.h"

#include <string>
#include <string_view>

namespace qv {
namespace {

// Sub-templates the effects copy piece by piece.
constexpr const char* DUST_BLOB_PREFAB = "Prefabs/Effect/DustBlob";
constexpr const char* BURST_BLOB_PREFAB = "Prefabs/Effect/BurstBlob";
constexpr const char* BURST_LINE_PREFAB = "Prefabs/Effect/BurstLine";

/// Cannon placement when a skeleton has no meta (the art's common values): a box standing on y = 0.
constexpr Rect DEFAULT_CANON_BOX{-0.5f, 0.f, 1.0f, 0.9f};
// This lies 0.1 above the default box, whose top is at 0.9, so the muzzle is outside the cannon's
// own collider.
constexpr Vec2 DEFAULT_MUZZLE{0, 1.0f};
/// Where the laser's hands and the rocket pods sit when the meta does not say.
constexpr Vec2 DEFAULT_LASER_EMITTER{0.47f, 0.58f};
// Like the laser value, this is the right-hand point; BuildAddon negates x to get the left one.
constexpr Vec2 DEFAULT_ROCKET_EMITTER{0.34f, 0.675f};
constexpr const char* DEFAULT_IDLE = "idle";
constexpr const char* DEFAULT_FIRE = "fire_01";

/// Starting scale of the burst's rings (they grow from it).
constexpr float RING_START_SCALE = 0.3f;
/// The burst's blobs are small soft puffs at its heart: the blob picture is a unit across, which at full size
/// would cover the whole broken ball in white.
constexpr float BURST_BLOB_SCALE = 0.22f;
constexpr float BURST_BLOB_ALPHA = 0.7f;
/// Dust puffs start part transparent, a haze rather than a white blot.
constexpr float DUST_BLOB_ALPHA = 0.7f;
// Frames are numbered from 0, so a count of 8 loads rocket_blast_0 to rocket_blast_7. A larger
// count needs the matching pictures.
constexpr int ROCKET_BLAST_FRAMES = 8;
constexpr int BOMB_EXPLODE_FRAMES = 9;
/// World height of one line of the damage number at scale 1.
constexpr float TEXT_BLOOD_SIZE = 0.45f;
constexpr Color TEXT_BLOOD_INK{0.12f, 0.1f, 0.16f, 0.85f};

// Checks the list, the index, the point and both numbers before reading, so malformed data gives
// the fallback instead of a JSON exception. A missing list arrives from MetaField as null, which
// is not an array and ends the same way. Values after the first two are ignored.
Vec2 MetaPoint(const nlohmann::json& points, size_t index, Vec2 fallback) {
    if (!points.is_array() || points.size() <= index) return fallback;
    const nlohmann::json& p = points[index];
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return fallback;
    return {p[0].get<float>(), p[1].get<float>()};
}

std::string MetaString(const nlohmann::json& meta, const char* key, const char* fallback) {
    // The presence test has to come first: on a const JSON object, operator[] requires the key to
    // exist and does not insert it.
    if (meta.is_object() && meta.contains(key) && meta[key].is_string()) return meta[key].get<std::string>();
    return fallback;
}

/// The meta's entry under key, or null.
const nlohmann::json& MetaField(const nlohmann::json& meta, const char* key) {
    // Static because it is returned by reference, and callers such as BuildAddon hold that
    // reference after this function ends.
    static const nlohmann::json NONE;
    if (!meta.is_object()) return NONE;
    auto it = meta.find(key);
    return it == meta.end() ? NONE : *it;
}

/// The collider box of a cannon's meta ("x", "y" its centre, "w", "h" its size) as a rectangle.
Rect MetaBox(const nlohmann::json& meta) {
    if (!meta.is_object() || !meta.contains("collider")) return DEFAULT_CANON_BOX;
    const nlohmann::json& c = meta["collider"];
    // Each field falls back on its own, so a partial collider keeps the values it does give. If
    // the collider is not an object, all four fields take their defaults.
    auto num = [&c](const char* key, float fallback) {
        return c.is_object() && c.contains(key) && c[key].is_number() ? c[key].get<float>() : fallback;
    };
    const float w = num("w", DEFAULT_CANON_BOX.width), h = num("h", DEFAULT_CANON_BOX.height);
    const float x = num("x", 0.f), y = num("y", DEFAULT_CANON_BOX.height * 0.5f);
    // Turns the centre into the lower-left corner. With only "w" given as 2, the centre is {0,
    // 0.45} and the result is {-1, 0, 2, 0.9}.
    return {x - w * 0.5f, y - h * 0.5f, w, h};
}

SpriteRenderer* AddSprite(GameObject& go, std::string_view path, int order) {
    auto* sprite = go.AddComponent<SpriteRenderer>();
    sprite->SetSprite(path);
    sprite->SetSortingOrder(order);
    return sprite;
}

GameObject* Child(GameObject& parent, const char* name, Vec2 at = {}) {
    GameObject* go = GameObject::Create(name, parent.GetTransform());
    go->GetTransform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

/// The add-on of cannon id on a child of its root at the origin, or null for none.
CanonPlugin* BuildAddon(GameObject& root, Canon& canon, int id, const nlohmann::json& meta) {
    const CanonAddon addon = CanonAddonOf(id);
    // Leaving before the child is made keeps cannons without an add-on free of an empty "Plugin"
    // object.
    if (addon == CanonAddon::None) return nullptr;
    GameObject* slot = Child(root, "Plugin");
    const bool laser = addon == CanonAddon::Laser;
    const Vec2 fallback = laser ? DEFAULT_LASER_EMITTER : DEFAULT_ROCKET_EMITTER;
    const nlohmann::json& emitters = MetaField(meta, laser ? "laserEmitters" : "rocketEmitters");
    // Index 0 is the left emitter and index 1 the right. Without meta, a laser cannon gets {-0.47,
    // 0.58} and {0.47, 0.58}; a list with one valid point sets the left and leaves the right on
    // its default.
    const Vec2 left = MetaPoint(emitters, 0, {-fallback.x, fallback.y});
    const Vec2 right = MetaPoint(emitters, 1, fallback);
    return laser ? BuildLaserAddon(*slot, canon, id, left, right)
                 : BuildRocketAddon(*slot, canon, left, right);
}

void BuildCanon(GameObject& root, int id) {
    const std::string skeleton = "canon_" + std::to_string(id);
    // A reference into the skeleton's data, not a copy; the values taken from it below are copied
    // out before they are stored in components.
    const nlohmann::json& meta = SkeletonData::Load(skeleton)->Meta;
    const std::string idle = MetaString(meta, "idle", DEFAULT_IDLE);

    root.SetTag(Tags::CANON);
    root.SetLayer(Layers::CANON);
    auto* view =
        root.AddComponent<SkeletonRenderer>(SkeletonAnimationDef{.SkeletonName = skeleton,
                                                                 .StartingAnimation = idle,
                                                                 .Loop = true,
                                                                 .SortingOrder = WeaponTuning::CANON_ORDER});
    auto* body = root.AddComponent<Rigidbody2D>();
    // A kinematic body is moved by code, not by forces or gravity, and the trigger collider below
    // reports contacts without pushing anything away.
    body->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = root.AddComponent<BoxCollider2D>();
    const Rect r = MetaBox(meta);
    box->SetSize({r.width, r.height});
    // The box is placed relative to the root by its centre: the default rectangle gives a size of
    // 1.0 × 0.9 and an offset of {0, 0.45}.
    box->SetOffset(r.Center());
    box->SetIsTrigger(true);

    // Only the first muzzle of the list is used here, even if the skeleton names several.
    GameObject* muzzle =
        Child(root, "BulletEmiter", MetaPoint(MetaField(meta, "muzzles"), 0, DEFAULT_MUZZLE));

    auto* canon = root.AddComponent<Canon>();
    canon->CanonId = id;
    // The Canon component must exist by now because the add-on builder takes a reference to it.
    // Apart from CanonId, the fields set here are still unfilled at this point, so that builder
    // must not read them.
    canon->CanonPlugin = BuildAddon(root, *canon, id, meta);
    canon->AnimName = MetaString(meta, "fire", DEFAULT_FIRE);
    canon->IdleName = idle;
    // Straight up: there is no sideways part, and the speed is the y component.
    canon->BulletVelocity = {0, WeaponTuning::BULLET_SPEED};
    canon->MaxSpeed = WeaponTuning::MAX_SPEED;
    canon->BoxCollider = box;
    canon->Bullet = Engine::Current().LoadPrefab(BULLET_PREFAB);
    canon->BulletEmiter = muzzle->GetTransform();
    canon->Skeleton = view;
}

void BuildBullet(GameObject& root) {
    root.SetLayer(Layers::BULLET);
    auto* picture = AddSprite(root, "Images/Gameplay/Bullet/bullet_0", WeaponTuning::BULLET_ORDER);
    root.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = root.AddComponent<BoxCollider2D>();
    box->SetSize({WeaponTuning::BULLET_WIDTH, WeaponTuning::BULLET_HEIGHT});
    box->SetIsTrigger(true);
    auto* bullet = root.AddComponent<Bullet>();
    bullet->BoxCollider = box;
    bullet->Picture = picture;
}

void BuildBlood(GameObject& root) {
    root.AddComponent<BloodEffect>()->Picture =
        AddSprite(root, "Images/Effect/blood", WeaponTuning::BLOOD_ORDER);
}

void BuildDust(GameObject& root) {
    root.AddComponent<DustEffect>()->BallBlur = Engine::Current().LoadPrefab(DUST_BLOB_PREFAB);
}

void BuildExplosive(GameObject& root) {
    auto* burst = root.AddComponent<ExplosiveEffect>();
    // Pointers to the three separate fields let one loop fill them: pass 0 creates "Circle1" with
    // ring_1 and stores its renderer in burst->Circle1.
    Ref<SpriteRenderer>* rings[] = {&burst->Circle1, &burst->Circle2, &burst->Circle3};
    for (int i = 0; i < 3; ++i) {
        GameObject* ring = Child(root, ("Circle" + std::to_string(i + 1)).c_str());
        ring->GetTransform()->SetLocalScale({RING_START_SCALE, RING_START_SCALE, RING_START_SCALE});
        *rings[i] =
            AddSprite(*ring, "Images/Effect/ring_" + std::to_string(i + 1), WeaponTuning::BURST_ORDER);
    }
    burst->Line = Engine::Current().LoadPrefab(BURST_LINE_PREFAB);
    burst->BallBlur = Engine::Current().LoadPrefab(BURST_BLOB_PREFAB);
}

void BuildSheet(GameObject& root, const std::string& base, int frames) {
    auto* sheet = root.AddComponent<SpriteSheetEff>();
    // Frames are added in number order, so an index in Sprites equals the number in the picture's
    // name.
    for (int i = 0; i < frames; ++i) sheet->Sprites.push_back(Sprites::Load(base + std::to_string(i)));
    // The renderer starts on frame 0, so a picture is already set before SpriteSheetEff changes
    // it.
    sheet->Picture = AddSprite(root, base + "0", WeaponTuning::BLAST_ORDER);
}

void BuildTextBlood(GameObject& root) {
    auto* text = root.AddComponent<TextRenderer>();
    text->SetFontSize(64);
    text->SetCharacterSize(TEXT_BLOOD_SIZE);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRichText(false);
    text->SetColor(Color::White());
    text->SetEffect(TextEffect::Outline, TEXT_BLOOD_INK, {0.03f, 0.03f});
    text->SetSortingOrder(WeaponTuning::TEXT_BLOOD_ORDER);
    root.AddComponent<TextBlood>()->Label = text;
}

void BuildPowerUp(GameObject& root) {
    auto* picture = AddSprite(root, "Images/Effect/power_up", WeaponTuning::POWER_UP_ORDER);
    picture->SetAlpha(0);  // the flash fades in
    // The effect gets the renderer whose alpha was just set to 0; unless something raises it
    // again, the flash stays invisible.
    root.AddComponent<PowerUpEffect>()->Picture = picture;
}

}  // namespace

// Both BuildAddon and the shop's page builder ask this function, so a cannon that gains an add-on
// must be listed here to get it in play and in the shop. Other ids, including those out of range,
// give None.
CanonAddon CanonAddonOf(int id) {
    if (id == 7 || id == 8) return CanonAddon::Laser;
    if (id == 9 || id == 10) return CanonAddon::Rockets;
    return CanonAddon::None;
}

std::string CanonPrefabPath(int id) { return "Prefabs/Canon/Canon_" + std::to_string(id); }

void RegisterWeaponTemplates() {
    Engine& engine = Engine::Current();
    RegisterAddonTemplates();
    // The id is captured by value because the stored builder can outlive the loop variable. The
    // shop offers ids up to 10, so CANON_COUNT must be at least 11 for each of them to have a
    // prefab.
    for (int id = 0; id < WeaponTuning::CANON_COUNT; ++id)
        engine.RegisterPrefab(CanonPrefabPath(id), "Canon_" + std::to_string(id),
                              [id](GameObject& root) { BuildCanon(root, id); });
    // BuildCanon asks for this path although the cannons are registered first, so its lookup
    // relies on being resolved after this line.
    engine.RegisterPrefab(BULLET_PREFAB, "Bullet", BuildBullet);

    engine.RegisterPrefab(BLOOD_PREFAB, "Blood", BuildBlood);
    engine.RegisterPrefab(DUST_BLOB_PREFAB, "DustBlob", [](GameObject& root) {
        AddSprite(root, "Images/Effect/dust", WeaponTuning::DUST_ORDER)->SetAlpha(DUST_BLOB_ALPHA);
    });
    engine.RegisterPrefab(DUST_PREFAB, "Dust", BuildDust);
    // The scale is set on the prefab's root and the alpha on its sprite, so the blob is already
    // small and soft before ExplosiveEffect handles it.
    engine.RegisterPrefab(BURST_BLOB_PREFAB, "BurstBlob", [](GameObject& root) {
        root.GetTransform()->SetLocalScale({BURST_BLOB_SCALE, BURST_BLOB_SCALE, 1});
        AddSprite(root, "Images/Effect/blob", WeaponTuning::BURST_ORDER)->SetAlpha(BURST_BLOB_ALPHA);
    });
    engine.RegisterPrefab(BURST_LINE_PREFAB, "BurstLine", [](GameObject& root) {
        AddSprite(root, "Images/Effect/streak", WeaponTuning::BURST_ORDER);
    });
    engine.RegisterPrefab(EXPLO_PREFAB, "Explosive", BuildExplosive);
    engine.RegisterPrefab(ROCKET_EFFECT_PREFAB, "RocketEffect", [](GameObject& root) {
        BuildSheet(root, "Images/Effect/rocket_blast_", ROCKET_BLAST_FRAMES);
    });
    engine.RegisterPrefab(BOMB_EFFECT_PREFAB, "BombEffect", [](GameObject& root) {
        BuildSheet(root, "Images/Effect/bomb_explode_", BOMB_EXPLODE_FRAMES);
    });
    engine.RegisterPrefab(TEXT_BLOOD_PREFAB, "TextBlood", BuildTextBlood);
    engine.RegisterPrefab(POWER_UP_PREFAB, "PowerUp", BuildPowerUp);
}

EffectController* BuildEffectController(Transform* parent) {
    GameObject* go = GameObject::Create("EffectController", parent);
    Transform* t = go->GetTransform();
    t->SetLocalScale({1, 1, 1});
    // This is the world position, so the controller sits at the origin even under a parent that is
    // moved. The scale above is local, so a scaled parent still affects it.
    t->SetPosition({0, 0, 0});
    auto* effects = go->AddComponent<EffectController>();
    const Engine& engine = Engine::Current();
    // These six paths are registered by RegisterWeaponTemplates, which therefore has to run before
    // this function.
    effects->PrefabExplo = engine.LoadPrefab(EXPLO_PREFAB);
    effects->PrefabDust = engine.LoadPrefab(DUST_PREFAB);
    effects->Blood = engine.LoadPrefab(BLOOD_PREFAB);
    effects->RocketEffect = engine.LoadPrefab(ROCKET_EFFECT_PREFAB);
    effects->TextBlood = engine.LoadPrefab(TEXT_BLOOD_PREFAB);
    effects->PowerUp = engine.LoadPrefab(POWER_UP_PREFAB);
    return effects;
}

}  // namespace qv
