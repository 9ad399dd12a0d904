#include "game/weapons/BombBoss.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/GameController.h"
#include "game/app/GameState.h"
#include "game/content/Layers.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/effects/EffectController.h"
#include "game/effects/VeskPool.h"

#include <algorithm>

namespace qv {
namespace {

/// The play field the bomb lies in: its parent's, else the scene's.
FrameGame* FieldOf(const GameObject& bomb) {
    if (FrameGame* field = bomb.GetComponentInParent<FrameGame>()) return field;
    PlayController* pc = GameState::PlayController();
    return pc ? pc->FrameGame.Get() : nullptr;
}

}  // namespace

void BombBoss::OnEnable() {
    _exploded = false;
    if (Rigidbody2D* body = Body.Get()) {
        body->SetSimulated(true);
        body->SetVelocity({0, 0});
    }
}

void BombBoss::OnCollisionEnter2D(const Collision2D& collision) { Contact(collision.GetGameObject()); }

void BombBoss::OnTriggerEnter2D(Collider2D* other) { Contact(other ? other->GetGameObject() : nullptr); }

void BombBoss::Contact(GameObject* other) {
    if (!other || (!other->CompareTag(Tags::GROUND) && !other->CompareTag(Tags::CANON))) return;
    if (!GetGameObject()->ActiveInHierarchy() || _exploded) return;
    Explode();
}

void BombBoss::Explode() {
    _exploded = true;
    // The bomb stays where it burst and touches nothing more: a spent bomb neither bursts twice nor loses
    // the run when the cannon rolls into it while it fades. Taking the body out of the world waits for the
    // end of the contact dispatch, so the cannon still hears of the contact that set the bomb off.
    if (Rigidbody2D* body = Body.Get()) {
        body->SetVelocity({0, 0});
        body->SetSimulated(false);
    }
    _tween.Kill(false);
    Ref<BombBoss> self(this);
    SpriteRenderer* picture = Picture.Get();
    _tween = picture ? Tween::ToAlpha(
                           picture, [picture] { return picture->GetColor(); },
                           [picture](Color c) { picture->SetColor(c); }, 0.f, FADE_TIME)
                     : Tween::Value(0.f, 1.f, FADE_TIME, [](float) {});
    _tween.OnComplete([self] {
        if (BombBoss* bomb = self.Live()) bomb->Despawwn();
    });

    FrameGame* field = FieldOf(*GetGameObject());
    PlayController* pc = field ? field->PlayController.Get() : GameState::PlayController();
    if (EffectController* effects = pc ? pc->EffectController.Get() : nullptr) {
        const Transform* at = BombEff ? BombEff.Get() : GetTransform();
        effects->StartBombEff(at->Position(), BombEffect);
    }
    if (field) field->ShakeCamera(SHAKE_STRENGTH, SHAKE_TIME);
    if (AudioController* audio = GameController::AudioController())
        audio->PlayOneShot(DATA_RESOURCES::AUDIO::BOMB);
}

void BombBoss::Despawwn() {
    FrameGame* field = FieldOf(*GetGameObject());
    VeskPool::Despawn(GetGameObject());
    _tween.Kill(false);
    // The growth tween targets the transform, which the pool does not reach.
    Tween::KillTweensOf(GetTransform());
    if (SpriteRenderer* picture = Picture.Get()) picture->SetColor(Color::White());
    if (field) {
        auto& bombs = field->BombBosss;
        bombs.erase(std::remove_if(bombs.begin(), bombs.end(),
                                   [this](const Ref<BaseController>& b) { return !b || b.Get() == this; }),
                    bombs.end());
    }
}

}  // namespace qv
