#pragma once
// Templates of the bosses and their bomb: "Prefabs/Boss/Boss_0" (the plain boss on the skeleton boss_0),
// "Prefabs/Boss/Boss_1" (the eye-and-bombs boss on boss_1) and "Prefabs/Boss/BombBoss". Bodies, hit zones,
// drop points and blood colours come from the skeletons' meta.
#include <string>

namespace qv {

/// Tuning of the boss templates (world units, seconds, kilograms).
struct BossTuning {
    /// Number of boss templates.
    static constexpr int BOSS_COUNT = 2;
    /// Where a boss hangs once landed (its template position, skeleton origin at its centre).
    static constexpr float REST_X = 0.f;
    static constexpr float REST_Y = 2.6f;
    /// Body mass: the landing push of 130 over one 0.02 s step gives 1.3 units/s.
    static constexpr float BODY_MASS = 2.f;
    /// Gravity on a falling bomb, as a share of the world's.
    static constexpr float BOMB_GRAVITY = 0.3f;
    /// Radius of a bomb's collider (the baked bomb picture is 0.5 units across).
    static constexpr float BOMB_RADIUS = 0.22f;
    /// Draw order among the world sprites: behind the bullets (6), coins (8) and balls (10).
    static constexpr int BOSS_ORDER = 4;
    static constexpr int EYE_GLOW_ORDER = 5;
    static constexpr int BOMB_ORDER = 7;
};

/// Resource path of boss template id ("Prefabs/Boss/Boss_<id>").
std::string BossPrefabPath(int id);
/// Resource path of the boss bomb template.
inline constexpr const char* BOMB_BOSS_PREFAB = "Prefabs/Boss/BombBoss";

/// Registers the boss and bomb templates with the current engine.
void RegisterBossTemplates();

}  // namespace qv
