/*
 * Drives a rocket from launch to its return to the pool. SetInfo arms it, then Update moves it,
 * checks the height limit and counts time towards the next smoke puff. A trigger contact with a
 * ball on the field or a boss zone starts the explosion effect, despawns the rocket and then deals
 * the damage. Puffs are siblings of the rocket with their own tweens, so they play on after it is
 * gone and go back to the pool when their shrink ends.
 */
#include "game/weapons/RocketBullet.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/effects/EffectController.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/WeaponTargets.h"

namespace qv {
namespace {

constexpr float LIFE_MIN = 0.4f, LIFE_MAX = 0.5f;
constexpr float PUFF_DROP = 0.15f;
constexpr float PUFF_SPREAD = 0.1f;
constexpr float PUFF_SCALE_MIN = 0.4f, PUFF_SCALE_MAX = 0.5f;
constexpr float PUFF_TURN = 180.f;

/// Stops whatever a puff's previous life left running on its transform and picture.
void KillPuffTweens(GameObject* puff, SpriteRenderer* sprite) {
    Tween::KillTweensOf(puff->GetTransform());
    if (sprite) Tween::KillTweensOf(sprite);
}

/// The effect controller of the play field a rocket flies under (its parent), or null.
EffectController* Effects(const GameObject& rocket) {
    // Any missing link on the way gives null, and the callers then skip the explosion effect but
    // still deal the damage.
    const FrameGame* field = rocket.GetComponentInParent<FrameGame>();
    const qv::PlayController* play = field ? field->PlayController.Get() : nullptr;
    return play ? play->EffectController.Get() : nullptr;
}

}  // namespace

void RocketBullet::SetInfo(Vec2 position, float yExplo, float damage) {
    _yExplo = yExplo;
    GetTransform()->SetPosition({position.x, position.y, 0});
    _damage = damage;
}

void RocketBullet::Update() {
    const float dt = Time::deltaTime();
    Transform* t = GetTransform();
    t->Translate(_velocity * dt);
    // The collider's height is added so the rocket is fully past the limit before it goes: with
    // _yExplo 6.4 and a height of 0.5 it is removed above 6.9. Without a collider the limit is
    // _yExplo itself.
    const float height = BoxCollider ? BoxCollider->Size().y : 0.f;
    if (t->Position().y > _yExplo + height) {
        Despawn();
        return;
    }
    _time += dt;
    if (_time >= DUST_INTERVAL) {
        // Time beyond the interval is dropped, so a frame emits at most one puff. With frames of
        // 0.02 s the count reaches 0.06 on the third, giving a puff every 0.06 s.
        _time = 0;
        SpawnDust();
    }
}

void RocketBullet::SpawnDust() {
    const float timeLife = Random::Range(LIFE_MIN, LIFE_MAX);
    const Prefab* kind = Random::Range(0, 2) == 0 ? Dust1 : Dust2;
    GameObject* puff = VeskPool::Spawn(kind, GetTransform()->Parent());
    if (!puff) return;
    auto* sprite = puff->GetComponentInChildren<SpriteRenderer>();
    // Done before scale and colour are set, otherwise a leftover tween could overwrite the new
    // values.
    KillPuffTweens(puff, sprite);

    Transform* t = puff->GetTransform();
    const Vec3 at = GetTransform()->Position();
    const float r = Random::Range(-PUFF_SPREAD, PUFF_SPREAD);
    t->SetPosition({at.x + r, at.y - PUFF_DROP, at.z});
    const float s = Random::Range(PUFF_SCALE_MIN, PUFF_SCALE_MAX);
    t->SetLocalScale({s, s, s});
    t->SetRotation(0);
    if (sprite) sprite->SetColor(Color1);

    Ref<GameObject> handle(puff);
    // The shrink lasts the puff's whole life, so its completion is what ends the puff. The handler
    // goes through a Ref because the object may be gone by then, and it stops the remaining tweens
    // before the pool can hand the puff out again.
    TweenScale(t, 0.f, timeLife).OnComplete([handle] {
        if (GameObject* go = handle.Get()) {
            KillPuffTweens(go, go->GetComponentInChildren<SpriteRenderer>());
            VeskPool::Despawn(go);
        }
    });
    TweenRotate(t, PUFF_TURN, timeLife, RotateMode::FastBeyond360);
    if (sprite) {
        const float half = timeLife * 0.5f;
        auto get = [sprite] { return sprite->GetColor(); };
        auto set = [sprite](Color c) { sprite->SetColor(c); };
        // Two tweens in sequence: a life of 0.4 s spends 0.2 s going from Color1 to Color2 and 0.2
        // s going on to white. Both name the sprite as their target, which is how KillPuffTweens
        // reaches them.
        Tween::To(sprite, get, set, Color2, half).OnComplete([sprite, get, set, half] {
            Tween::To(sprite, get, set, Color::White(), half);
        });
    }
}

void RocketBullet::Despawn() { VeskPool::Despawn(GetGameObject()); }

void RocketBullet::OnTriggerEnter2D(Collider2D* other) {
    // Inactive after the first hit: later contacts of the same step do nothing.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    const Vec3 at = GetTransform()->Position();
    if (Ball* ball = BallOf(other)) {
        // A ball still sliding in through a wall is flown through.
        if (!ball->OnFrameGame()) return;
        // Position and effect controller are taken before Despawn, since the controller is found
        // through the rocket's parents.
        if (EffectController* effects = Effects(*GetGameObject())) effects->StartRocketEff(at);
        Despawn();
        ball->Bleed(_damage);
    } else if (IsBossHit(other)) {
        // A zone without a boss still sets the rocket off; there is just no one to damage.
        Boss* boss = BossOf(other);
        if (EffectController* effects = Effects(*GetGameObject())) effects->StartRocketEff(at);
        Despawn();
        if (boss) boss->Bleed(_damage);
    }
}

}  // namespace qv
