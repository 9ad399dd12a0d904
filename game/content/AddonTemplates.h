#pragma once
// Templates of the cannons' add-ons: the laser (two sweeping beams from the hands) and the rocket
// launcher with its pooled rocket "Prefabs/Bullet/Rocket" and smoke puffs "Prefabs/Effect/Smoke1" / "Smoke2".
#include "engine/core/Math.h"

namespace qv {

class Canon;
class CanonPlugin;
class GameObject;

/// Tuning of the add-on templates (world units before the cannon's scale, seconds).
struct AddonTuning {
    /// The rocket's hit box (the baked rocket picture is 0.16 × 0.4 units).
    static constexpr float ROCKET_WIDTH = 0.16f;
    static constexpr float ROCKET_HEIGHT = 0.4f;
    /// Width of the beam's trigger and of its drawn line at the hand / at the far end.
    static constexpr float BEAM_WIDTH = 0.1f;
    static constexpr float BEAM_END_WIDTH = 0.06f;
    /// Radius of the hit marker's trigger.
    static constexpr float MARKER_RADIUS = 0.2f;
    /// How far ahead of the hand's centre the beam starts, along the beam.
    static constexpr float BEAM_START = 0.08f;
    /// Scale of a smoke puff's picture under the puff (the baked puffs are 0.5 units across).
    static constexpr float PUFF_SIZE = 2.f;
    /// Starting colour of a smoke puff, and the colour it turns to before it fades to white.
    static constexpr Color SMOKE_COLOR_1{1.f, 0.9f, 0.45f, 1.f};
    static constexpr Color SMOKE_COLOR_2{1.f, 0.55f, 0.2f, 0.9f};
};

inline constexpr const char* ROCKET_PREFAB = "Prefabs/Bullet/Rocket";
inline constexpr const char* SMOKE_1_PREFAB = "Prefabs/Effect/Smoke1";
inline constexpr const char* SMOKE_2_PREFAB = "Prefabs/Effect/Smoke2";

/// Registers the rocket and smoke puff templates with the current engine (before the cannons are built).
void RegisterAddonTemplates();

/// Builds the laser add-on of cannon `canonId` on `slot` (a child of the cannon's root at its origin, so
/// that its transform stands for the skeleton's), wired to `canon`; the hands start at the given points
/// (cannon space) until they first follow the arm bones. Returns the add-on.
CanonPlugin* BuildLaserAddon(GameObject& slot, Canon& canon, int canonId, Vec2 left, Vec2 right);
/// Builds the rocket launcher on `slot`, wired to `canon`, with its launch points at the given points.
CanonPlugin* BuildRocketAddon(GameObject& slot, Canon& canon, Vec2 left, Vec2 right);

}  // namespace qv
