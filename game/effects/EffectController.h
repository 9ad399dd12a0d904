#pragma once
// The play stage's effect spawner: each operation makes one short-lived effect at the right place (blood
// drops, dust, a burst, a rocket or bomb blast, a damage number, the power-up flash). The effects animate
// and remove themselves; none is pooled. Its transform is expected at the world origin with unit scale,
// because some effects move in its local space towards targets computed in the world.
#include "engine/core/Engine.h"
#include "game/app/BaseController.h"

namespace qv {

class Ball;
class BossHit;
class Boss;
class PlayController;

class EffectController : public BaseController {
public:
    /// The play controller; its cannon's FireSpeed sets the number of blood drops. Set in the scene.
    Ref<qv::PlayController> PlayController;
    /// Effect templates (not owned), set in the scene: ball burst, ground dust, one blood drop, rocket
    /// blast, floating damage number, upgrade flash.
    const Prefab* PrefabExplo = nullptr;
    const Prefab* PrefabDust = nullptr;
    const Prefab* Blood = nullptr;
    const Prefab* RocketEffect = nullptr;
    const Prefab* TextBlood = nullptr;
    const Prefab* PowerUp = nullptr;

    /// Blood drops for a ball that took damage (count by the cannon's FireSpeed).
    void StartBleed(Ball* ball);
    /// Blood drops for a boss hit zone that took damage.
    void StartBleed(qv::BossHit* bossHit);
    /// Dust where a ball lands.
    void StartDustEffect(Ball* ball);
    /// The burst of a broken ball.
    void StartExploEffect(Ball* ball);
    /// Plays the rocket sound and shows a rocket blast at a world point, scaled 0.5 to 1 at random.
    void StartRocketEff(Vec3 position);
    /// A copy of a bomb's explosion template at a world point.
    void StartBombEff(Vec3 position, const Prefab* bombEffect);
    /// A floating damage number over a boss's hit zone, scaled like the boss.
    void StartTextBlood(int value, qv::Boss* boss);
    /// The upgrade flash over a world point.
    void StartPowerUpEff(Vec3 position);

    /// Blood drops per hit for a cannon FireSpeed: 1 from 50, 2 from 20, 3 from 10, else `slowDraw`
    /// (4 or 5, drawn by the caller on every hit).
    static int BloodDrops(float fireSpeed, int slowDraw);

private:
    /// The cannon's FireSpeed now (the cannon's default, 100, when there is no cannon).
    float CanonFireSpeed() const;
    /// A copy of prefab under this object, keeping the template's local placement; null for none.
    GameObject* Create(const Prefab* prefab);
    /// k blood drops for a ball or a boss hit zone.
    template <class Target>
    void Bleed(Target* target);
};

}  // namespace qv
