/*
 * Turns play events into effect objects. Most operations copy a prefab under this controller
 * through Create, look up the effect component on the copy and hand it the ball, boss or point.
 * Rocket and bomb blasts are only placed, the rocket also scaled, with no component started from
 * here. Bleeding also reads the cannon through the play controller to choose how many drops to
 * make. A null prefab simply makes no effect.
 */
#include "game/effects/EffectController.h"

#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/core/Ball.h"
#include "game/core/PlayController.h"
#include "game/effects/BloodEffect.h"
#include "game/effects/DustEffect.h"
#include "game/effects/ExplosiveEffect.h"
#include "game/effects/PowerUpEffect.h"
#include "game/effects/TextBlood.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"
#include "game/weapons/Canon.h"

namespace qv {
namespace {

/// A cannon's FireSpeed when there is none to ask (its starting value).
constexpr float NO_CANON_FIRE_SPEED = 100.f;
/// Range of the rocket blast's uniform scale.
constexpr float ROCKET_SCALE_MIN = 0.5f;
constexpr float ROCKET_SCALE_MAX = 1.f;

}  // namespace

int EffectController::BloodDrops(float fireSpeed, int slowDraw) {
    // The tests run from the highest speed down and the first match wins: 60 gives 1, 20 gives 2,
    // 19.5 gives 3 and 9 gives slowDraw.
    if (fireSpeed >= 50) return 1;
    if (fireSpeed >= 20) return 2;
    if (fireSpeed >= 10) return 3;
    return slowDraw;
}

float EffectController::CanonFireSpeed() const {
    const qv::PlayController* pc = PlayController.Get();
    // Either link may be null; the fallback of 100 then leads BloodDrops to a single drop.
    const Canon* canon = pc ? pc->Canon.Get() : nullptr;
    return canon ? canon->FireSpeed : NO_CANON_FIRE_SPEED;
}

GameObject* EffectController::Create(const Prefab* prefab) {
    return prefab ? Instantiate(prefab, GetTransform()) : nullptr;
}

// One template serves both kinds of target because BloodEffect overloads StartEffect for each, and
// the overload is picked at compile time.
template <class Target>
void EffectController::Bleed(Target* target) {
    if (!target) return;
    // Drawn on every hit, whatever the fire speed, so the run's draws do not depend on the cannon.
    const int slow = Random::Range(4, 6);
    const int k = BloodDrops(CanonFireSpeed(), slow);
    for (int i = 0; i < k; ++i)
        if (GameObject* go = Create(Blood))
            if (auto* drop = go->GetComponent<BloodEffect>()) drop->StartEffect(target);
}

void EffectController::StartBleed(Ball* ball) { Bleed(ball); }

void EffectController::StartBleed(qv::BossHit* bossHit) { Bleed(bossHit); }

void EffectController::StartDustEffect(Ball* ball) {
    if (!ball) return;
    if (GameObject* go = Create(PrefabDust))
        if (auto* dust = go->GetComponent<DustEffect>()) dust->StartEffect(ball);
}

void EffectController::StartExploEffect(Ball* ball) {
    if (!ball) return;
    if (GameObject* go = Create(PrefabExplo))
        if (auto* burst = go->GetComponent<ExplosiveEffect>()) burst->StartEffect(ball);
}

void EffectController::StartRocketEff(Vec3 position) {
    // The sound does not depend on the template: with no RocketEffect set it is still played.
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::ROCKET);
    if (GameObject* go = Create(RocketEffect)) {
        Transform* t = go->GetTransform();
        t->SetPosition(position);
        const float s = Random::Range(ROCKET_SCALE_MIN, ROCKET_SCALE_MAX);
        t->SetLocalScale({s, s, s});
    }
}

void EffectController::StartBombEff(Vec3 position, const Prefab* bombEffect) {
    if (GameObject* go = Create(bombEffect)) go->GetTransform()->SetPosition(position);
}

void EffectController::StartTextBlood(int value, qv::Boss* boss) {
    if (!boss) return;
    // The number starts at the hit zone when there is one, otherwise at the boss's own position;
    // the scale comes from the boss either way.
    const qv::BossHit* hit = boss->BossHit.Get();
    const Vec3 at = hit ? hit->GetTransform()->Position() : boss->GetTransform()->Position();
    if (GameObject* go = Create(TextBlood))
        if (auto* text = go->GetComponent<qv::TextBlood>())
            text->StartEffect(value, at, boss->GetTransform()->LocalScale().x);
}

void EffectController::StartPowerUpEff(Vec3 position) {
    if (GameObject* go = Create(PowerUp))
        if (auto* flash = go->GetComponent<PowerUpEffect>()) flash->StartEffect(position);
}

}  // namespace qv
