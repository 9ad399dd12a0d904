#pragma once
// Templates of the weapons and the effects: the eleven cannons "Prefabs/Canon/Canon_0" … "Canon_10" built
// from the baked skeletons "Skeletons/canon_<id>", the bullet "Prefabs/Bullet/Bullet", the play field's
// effects under "Prefabs/Effect/", and the effect controller of the Play scene.
#include <string>

namespace qv {

class EffectController;
class Transform;

/// Tuning of the weapon and effect templates (world units, seconds).
struct WeaponTuning {
    /// Number of cannon templates (ids 0..10).
    static constexpr int CANON_COUNT = 11;
    /// Climb speed of every cannon's bullets, world units per second.
    static constexpr float BULLET_SPEED = 14.f;
    /// Most volleys per second of every cannon.
    static constexpr float MAX_SPEED = 40.f;
    /// The bullet's hit box before scaling (the baked bullet pictures are 0.16 × 0.4 units).
    static constexpr float BULLET_WIDTH = 0.16f;
    static constexpr float BULLET_HEIGHT = 0.4f;
    /// Draw order of the weapons and effects among the world sprites (balls draw at 10, coins at 8).
    static constexpr int BULLET_ORDER = 6;
    static constexpr int DUST_ORDER = 9;
    static constexpr int BLOOD_ORDER = 11;
    static constexpr int CANON_ORDER = 12;
    static constexpr int PLUGIN_ORDER = 13;
    /// A broken ball's burst spreads behind its children and coins, so it never hides what is in play.
    static constexpr int BURST_ORDER = 7;
    static constexpr int BLAST_ORDER = 21;
    static constexpr int TEXT_BLOOD_ORDER = 30;
    static constexpr int POWER_UP_ORDER = 25;
};

/// Which add-on a cannon carries (the art's skeleton meta "addon").
enum class CanonAddon { None, Laser, Rockets };
/// The add-on of cannon id: 7 and 8 lasers, 9 and 10 rockets, the others none.
CanonAddon CanonAddonOf(int id);

/// Resource path of cannon template id ("Prefabs/Canon/Canon_<id>").
std::string CanonPrefabPath(int id);
/// Resource paths of the bullet and effect templates.
inline constexpr const char* BULLET_PREFAB = "Prefabs/Bullet/Bullet";
inline constexpr const char* BLOOD_PREFAB = "Prefabs/Effect/Blood";
inline constexpr const char* DUST_PREFAB = "Prefabs/Effect/Dust";
inline constexpr const char* EXPLO_PREFAB = "Prefabs/Effect/Explosive";
inline constexpr const char* ROCKET_EFFECT_PREFAB = "Prefabs/Effect/RocketEffect";
inline constexpr const char* BOMB_EFFECT_PREFAB = "Prefabs/Effect/BombEffect";
inline constexpr const char* TEXT_BLOOD_PREFAB = "Prefabs/Effect/TextBlood";
inline constexpr const char* POWER_UP_PREFAB = "Prefabs/Effect/PowerUp";

/// Registers the cannon, bullet and effect templates with the current engine.
void RegisterWeaponTemplates();

/// Creates the Play scene's effect controller under parent at the world origin with unit scale, its
/// effect templates wired (RegisterWeaponTemplates first). The caller wires its PlayController.
EffectController* BuildEffectController(Transform* parent);

}  // namespace qv
