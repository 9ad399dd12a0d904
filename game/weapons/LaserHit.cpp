/*
 * Deals the damage at a laser beam's end. A ball is hurt at once on entering, without regard to
 * the timer; staying targets are hurt when the time Update has added up reaches the period, which
 * then starts again. Boss zones are hurt only by staying.
 */
#include "game/weapons/LaserHit.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/effects/EffectTweens.h"
#include "game/weapons/Canon.h"
#include "game/weapons/WeaponTargets.h"

namespace qv {

void LaserHit::Awake() {
    if (SpriteRenderer* picture = Picture.Get())
        _flicker = FadeSprite(picture, 0.f, FLICKER_TIME).SetLoops(-1, LoopType::Yoyo);
}

void LaserHit::Update() { _timeStay += Time::deltaTime(); }

void LaserHit::OnTriggerEnter2D(Collider2D* other) {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    Ball* ball = BallOf(other);
    const qv::Canon* canon = Canon.Get();
    if (!ball || !canon || !ball->OnFrameGame()) return;
    ball->Bleed(canon->FirePower * HIT_POWER);
}

void LaserHit::OnTriggerStay2D(Collider2D* other) {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    const qv::Canon* canon = Canon.Get();
    const float power = canon ? canon->FirePower * HIT_POWER : 0.f;
    if (Ball* ball = BallOf(other)) {
        if (_timeStay < STAY_PERIOD) return;
        // The timer is shared, so the first target handled after the period uses it up and others
        // wait for the next. With FirePower 3 that is one hit of 6 every 0.4 s.
        _timeStay = 0;
        if (canon && ball->OnFrameGame()) ball->Bleed(power);
    } else if (IsBossHit(other) && _timeStay >= STAY_PERIOD) {
        _timeStay = 0;
        if (Boss* boss = BossOf(other); boss && canon) boss->Bleed(power);
    }
}

}  // namespace qv
