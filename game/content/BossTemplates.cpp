/*
 * Builds the two boss templates and the bomb that one of them is given. Both bosses go through
 * BuildBossParts, which reads animation names, body box, hit zone, drop point and blood colour
 * from the metadata of the boss's skeleton and wires the resulting components into the Boss
 * already on the root. Small readers stand between the JSON and the components: a missing or
 * wrongly typed entry yields a default, so incomplete metadata still gives a complete boss. The
 * second boss then adds its bomb emitter, eye glow and bomb prefab.
 */
#include "game/content/BossTemplates.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "game/content/Layers.h"
#include "game/content/WeaponTemplates.h"
#include "game/weapons/BombBoss.h"
#include "game/weapons/Boss1.h"
#include "game/weapons/Boss2.h"
#include "game/weapons/BossHit.h"

#include <string>

namespace qv {
namespace {

/// What a skeleton without meta falls back to (the art's common sizes, skeleton origin at the centre).
constexpr Rect DEFAULT_BODY{-0.9f, -0.75f, 1.8f, 1.5f};
constexpr Vec2 DEFAULT_HIT_CENTER{0, 0};
constexpr float DEFAULT_HIT_RADIUS = 0.7f;
constexpr Vec2 DEFAULT_BALL_POSITION{0, -0.5f};
constexpr Vec2 DEFAULT_BOMB_EMITTER{0, -0.45f};
constexpr const char* DEFAULT_EYE_GLOW = "Images/Boss/b1_eye_glow";
constexpr const char* BOMB_SPRITE = "Images/Effect/bomb";

// Returns a reference into meta, or to a shared null value when meta is not an object or lacks the
// key. Lookups can therefore be nested without checks, as a null fails each type test in the
// readers below. The reference is good only as long as meta itself lives.
const nlohmann::json& Field(const nlohmann::json& meta, const char* key) {
    static const nlohmann::json NONE;
    if (!meta.is_object()) return NONE;
    auto it = meta.find(key);
    return it == meta.end() ? NONE : *it;
}

float Number(const nlohmann::json& object, const char* key, float fallback) {
    const nlohmann::json& v = Field(object, key);
    // Numbers written as text, such as "0.7", are not converted and give the fallback.
    return v.is_number() ? v.get<float>() : fallback;
}

std::string String(const nlohmann::json& meta, const char* key, const char* fallback) {
    const nlohmann::json& v = Field(meta, key);
    return v.is_string() ? v.get<std::string>() : fallback;
}

/// A point written as [x, y].
Vec2 Point(const nlohmann::json& p, Vec2 fallback) {
    // Both coordinates are taken or neither, so a half-valid point never mixes with the fallback.
    // Entries after the second are ignored.
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) return fallback;
    return {p[0].get<float>(), p[1].get<float>()};
}

/// A colour written as [r, g, b] or [r, g, b, a], channels 0..1.
Color ColorOf(const nlohmann::json& c, Color fallback) {
    if (!c.is_array() || c.size() < 3) return fallback;
    // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque {1, 0.5, 0, 1}.
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < c.size() && i < 4; ++i) {
        // One bad channel among the first four rejects the whole colour, even if earlier channels
        // were already read. Values are not clamped to the range.
        if (!c[i].is_number()) return fallback;
        v[i] = c[i].get<float>();
    }
    return {v[0], v[1], v[2], v[3]};
}

/// The body box ("x", "y" its centre, "w", "h" its size).
Rect BodyBox(const nlohmann::json& meta) {
    const nlohmann::json& c = Field(meta, "collider");
    if (!c.is_object()) return DEFAULT_BODY;
    // Each entry falls back on its own: a collider with only "w" keeps the default height and is
    // centred on the skeleton's origin.
    const float w = Number(c, "w", DEFAULT_BODY.width), h = Number(c, "h", DEFAULT_BODY.height);
    const float x = Number(c, "x", 0), y = Number(c, "y", 0);
    // Rect starts at its lower corner while the metadata gives the centre, hence the half-size
    // shift: x 0, y 0.5, w 2, h 1 becomes {-1, 0, 2, 1}.
    return {x - w * 0.5f, y - h * 0.5f, w, h};
}

GameObject* Child(GameObject& parent, const char* name, Vec2 at) {
    GameObject* go = GameObject::Create(name, parent.GetTransform());
    // Set after parenting and in local space, so metadata points can be used directly as offsets
    // from the boss's root.
    go->GetTransform()->SetLocalPosition({at.x, at.y, 0});
    return go;
}

/// The parts every boss kind has, wired into `boss` (already on the root): skeleton, a floating body that
/// bounces off the walls, the hit zone and the ball drop point.
void BuildBossParts(GameObject& root, Boss& boss, const std::string& skeleton) {
    const nlohmann::json& meta = SkeletonData::Load(skeleton)->Meta;
    root.SetLayer(Layers::BOSS);
    root.GetTransform()->SetPosition({BossTuning::REST_X, BossTuning::REST_Y, 0});
    // The names must be read before the skeleton is added, because its definition below takes
    // IdleName as the starting animation. Each clip can be renamed in the metadata without
    // touching the boss classes.
    boss.IdleName = String(meta, "idle", "idle");
    boss.FireName = String(meta, "fire", "fire");
    boss.HitName = String(meta, "hit", "hit");
    boss.DieName = String(meta, "die", "die");

    boss.Skeleton =
        root.AddComponent<SkeletonRenderer>(SkeletonAnimationDef{.SkeletonName = skeleton,
                                                                 .StartingAnimation = boss.IdleName,
                                                                 .Loop = true,
                                                                 .SortingOrder = BossTuning::BOSS_ORDER});
    // It hangs in the air and keeps the speed of its landing push: no gravity, no drag, no turning, and it
    // comes back off the side walls at the speed it met them.
    auto* body = root.AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetMass(BossTuning::BODY_MASS);
    body->SetDrag(0);
    body->SetFreezeRotation(true);
    boss.Body = body;
    auto* box = root.AddComponent<BoxCollider2D>();
    const Rect r = BodyBox(meta);
    box->SetSize({r.width, r.height});
    // Turns the corner form back into the centre the collider expects: {-1, 0, 2, 1} gives the
    // offset (0, 0.5).
    box->SetOffset(r.Center());
    box->SetSharedMaterial({.Friction = 0, .Bounciness = 1});

    boss.BallPosition = Child(root, "BallPosition", Point(Field(meta, "ballPosition"), DEFAULT_BALL_POSITION))
                            ->GetTransform();

    const nlohmann::json& zones = Field(meta, "hitZones");
    // Only the first zone is used. The conditional yields a temporary copy, which this const
    // reference keeps alive to the end of the function. With no zones, the empty object makes
    // every Number call below return its default.
    const nlohmann::json& zone = zones.is_array() && !zones.empty() ? zones[0] : nlohmann::json::object();
    GameObject* hitObject = Child(
        root, "BossHit", {Number(zone, "x", DEFAULT_HIT_CENTER.x), Number(zone, "y", DEFAULT_HIT_CENTER.y)});
    // The hit zone is a child with its own tag and a trigger collider, apart from the box on the
    // root that does the bouncing. Its radius and position can thus change without altering how
    // the boss meets the walls.
    hitObject->SetTag(Tags::BOSSHIT);
    hitObject->SetLayer(Layers::BOSS);
    auto* circle = hitObject->AddComponent<CircleCollider2D>();
    circle->SetRadius(Number(zone, "radius", DEFAULT_HIT_RADIUS));
    circle->SetIsTrigger(true);
    auto* hit = hitObject->AddComponent<BossHit>();
    hit->Boss = &boss;
    hit->CircleCollider = circle;
    // The colour BossHit already holds serves as the fallback, so metadata without "bloodColor"
    // leaves it unchanged.
    hit->BloodColor = ColorOf(Field(meta, "bloodColor"), hit->BloodColor);
    // Boss and hit zone now point at each other, so either can reach its partner without a search.
    boss.BossHit = hit;
}

void BuildBoss0(GameObject& root) {
    // Class numbers don't follow template ids: Boss_0 runs on Boss2, and Boss_1 on Boss1. The
    // component is added first because BuildBossParts fills in its fields.
    auto* boss = root.AddComponent<Boss2>();
    BuildBossParts(root, *boss, "boss_0");
}

void BuildBoss1(GameObject& root) {
    const std::string skeleton = "boss_1";
    auto* boss = root.AddComponent<Boss1>();
    BuildBossParts(root, *boss, skeleton);
    const nlohmann::json& meta = SkeletonData::Load(skeleton)->Meta;
    // Specific to this boss, so it is read here and not in BuildBossParts. It is a child transform
    // and moves along with the boss.
    boss->BombEmitter =
        Child(root, "BombEmitter", Point(Field(meta, "bombEmitter"), DEFAULT_BOMB_EMITTER))->GetTransform();
    GameObject* glowObject = Child(root, "EyeGlow", {});
    auto* glow = glowObject->AddComponent<SpriteRenderer>();
    glow->SetSprite(String(meta, "eyeGlow", DEFAULT_EYE_GLOW));
    glow->SetSortingOrder(BossTuning::EYE_GLOW_ORDER);
    glow->SetAlpha(0);  // lit only right after hits
    boss->EyeGlow = glow;
    boss->BoomBossPrefab = Engine::Current().LoadPrefab(BOMB_BOSS_PREFAB);
}

void BuildBomb(GameObject& root) {
    root.SetTag(Tags::BOMB);
    root.SetLayer(Layers::BOMB);
    auto* picture = root.AddComponent<SpriteRenderer>();
    picture->SetSprite(BOMB_SPRITE);
    picture->SetSortingOrder(BossTuning::BOMB_ORDER);
    auto* body = root.AddComponent<Rigidbody2D>();
    // Unlike the boss, which has gravity switched off, the bomb takes its gravity from the tuning.
    body->SetGravityScale(BossTuning::BOMB_GRAVITY);
    body->SetFreezeRotation(true);
    auto* circle = root.AddComponent<CircleCollider2D>();
    circle->SetRadius(BossTuning::BOMB_RADIUS);
    auto* bomb = root.AddComponent<BombBoss>();
    bomb->Picture = picture;
    bomb->Body = body;
    bomb->Collider = circle;
    // Sits at the bomb's centre, as the offset is zero.
    bomb->BombEff = Child(root, "BombEff", {})->GetTransform();
    bomb->BombEffect = Engine::Current().LoadPrefab(BOMB_EFFECT_PREFAB);
}

}  // namespace

// Only ids 0 and 1 are registered below. Another id still yields a well-formed path, but
// RegisterBossTemplates puts no template behind it.
std::string BossPrefabPath(int id) { return "Prefabs/Boss/Boss_" + std::to_string(id); }

void RegisterBossTemplates() {
    Engine& engine = Engine::Current();
    engine.RegisterPrefab(BossPrefabPath(0), "Boss_0", BuildBoss0);
    engine.RegisterPrefab(BossPrefabPath(1), "Boss_1", BuildBoss1);
    engine.RegisterPrefab(BOMB_BOSS_PREFAB, "BombBoss", BuildBomb);
}

}  // namespace qv
