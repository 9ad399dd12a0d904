/*
 * Moves one pooled bullet from the cannon's volley until it hits something or leaves the top. The
 * cannon scales and places the bullet first, then SetInfo copies damage and velocity and starts
 * the sideways fan-out; from then on Update climbs while the tween drives x. Both ways out, a hit
 * and the height limit, go through Despawn.
 */
#include "game/weapons/Bullet.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTween.h"
#include "game/content/Layers.h"
#include "game/core/Ball.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/Boss.h"
#include "game/weapons/BossHit.h"
#include "game/weapons/Canon.h"

namespace qv {

float Bullet::Width() const {
    const BoxCollider2D* box = BoxCollider.Get();
    return box ? box->Size().x * GetTransform()->LocalScale().x * WIDTH_FACTOR : 0.f;
}

float Bullet::BoxHeight() const {
    const BoxCollider2D* box = BoxCollider.Get();
    return box ? box->Size().y : 0.f;
}

// Must run after the cannon has placed the bullet: the x it stands at becomes the fan-out's
// target, and only then is the bullet moved back to the muzzle's x. Without a muzzle it starts at
// its target. Damage is a copy, so a later change of FirePower leaves bullets in flight alone.
void Bullet::SetInfo(Canon* canon, float yLimit) {
    _velocity = {canon->BulletVelocity.x, canon->BulletVelocity.y, 0};
    _yLimit = yLimit;
    _boxHeight = BoxHeight();
    _damage = canon->FirePower;
    Transform* t = GetTransform();
    const Vec3 place = t->Position();
    const Transform* muzzle = canon->BulletEmiter.Get();
    t->SetPosition({muzzle ? muzzle->Position().x : place.x, place.y, 0});
    _tween.Kill();
    _tween = TweenMoveX(t, place.x, FAN_OUT_TIME);
}

void Bullet::Update() { BulletBehavior(Time::deltaTime()); }

void Bullet::BulletBehavior(float deltime) {
    Transform* t = GetTransform();
    const Vec2 up = t->Up();
    // Only the vertical speed counts: at 14 units per second a 0.02 s step climbs 0.28.
    const float step = _velocity.y * deltime;
    t->Translate({up.x * step, up.y * step, 0});
    if (t->Position().y > _yLimit + _boxHeight) Despawn();
}

void Bullet::Despawn() {
    VeskPool::Despawn(GetGameObject());
    // The fan-out drives the transform, which the pool's kill (of the object's own tweens) does not reach.
    _tween.Kill();
}

void Bullet::OnTriggerEnter2D(Collider2D* other) {
    GameObject* go = other->GetGameObject();
    // Inactive after the first hit: later contacts of the same step do nothing.
    if (!GetGameObject()->ActiveInHierarchy()) return;
    if (go->CompareTag(Tags::BALL)) {
        Ball* ball = go->GetComponent<Ball>();
        if (!ball) ball = go->GetComponentInParent<Ball>();
        // A ball still sliding in through a wall is flown through.
        if (!ball || !ball->OnFrameGame()) return;
        Despawn();
        ball->Bleed(_damage);
    } else if (go->CompareTag(Tags::BOSSHIT)) {
        auto* hit = go->GetComponent<BossHit>();
        Boss* boss = hit ? hit->Boss.Get() : nullptr;
        Despawn();
        if (boss) boss->Bleed(_damage);
    }
}

}  // namespace qv
