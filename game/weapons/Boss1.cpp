#include "game/weapons/Boss1.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/effects/VeskPool.h"
#include "game/weapons/BombBoss.h"

namespace qv {
namespace {

TweenHandle FadeGlow(SpriteRenderer* glow, float alpha, float duration) {
    return Tween::ToAlpha(
        glow, [glow] { return glow->GetColor(); }, [glow](Color c) { glow->SetColor(c); }, alpha, duration);
}

}  // namespace

void Boss1::Start() {
    Boss::Start();
    _slotEye = {};
    SkeletonRenderer* view = Skeleton.Get();
    if (!view) return;
    const auto& slots = view->GetSkeleton().Slots();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Name() == EYE_SLOT) {
            _slotEye = {view, static_cast<int>(i)};
            break;
        }
    FollowEye();
}

void Boss1::Update() { Boss::Update(); }

void Boss1::LateUpdate() { FollowEye(); }

void Boss1::FollowEye() {
    SpriteRenderer* glow = EyeGlow.Get();
    Slot* eye = _slotEye.Get();
    if (!glow || !eye) return;
    const Bone& bone = eye->GetBone();
    Transform* t = glow->GetTransform();
    const Vec2 at = bone.WorldPosition();
    t->SetPosition({at.x, at.y, t->Position().z});
    // The glow is a child of the boss, whose space is skeleton space: the bone's skeleton scale is its size.
    const Vec2 scale = bone.SkeletonScale();
    t->SetLocalScale({scale.x, scale.y, 1});
}

void Boss1::Fire() {
    Boss::Fire();
    StartRoutine(IeBomb());
}

// Outputs: after 0.3 to 0.7 s a pooled bomb under the field at the emitter, growing from nothing to the
// cannon's scale in 0.3 s, on the field's bomb list.
Routine Boss1::IeBomb() {
    co_await WaitSeconds(Random::Range(BOMB_DELAY_MIN, BOMB_DELAY_MAX));
    FrameGame* field = Field();
    if (!field || !BoomBossPrefab) co_return;
    GameObject* go = VeskPool::Spawn(BoomBossPrefab, field->GetTransform());
    if (!go) co_return;
    Transform* t = go->GetTransform();
    const Transform* emitter = BombEmitter ? BombEmitter.Get() : GetTransform();
    t->SetPosition(emitter->Position());
    t->SetLocalScale({0, 0, 0});
    const qv::PlayController* pc = Controller();
    const Canon* canon = pc ? pc->Canon.Get() : nullptr;
    const float s = canon ? canon->_canonScale : 1.f;
    TweenScale(t, Vec3{s, s, s}, BOMB_GROW_TIME);
    if (auto* bomb = go->GetComponent<BombBoss>()) field->BombBosss.emplace_back(bomb);
}

void Boss1::StartMove() {
    // A boss shot down before it has landed stays where it died.
    if (Dead()) return;
    if (Rigidbody2D* body = Body.Get()) body->AddForce({MOVE_FORCE, 0});
}

void Boss1::HitEffect() {
    _tween.Kill(false);
    SpriteRenderer* glow = EyeGlow.Get();
    if (!glow) return;
    // The fade back is kept in the same handle, so a hit during it stops it instead of racing it.
    Ref<Boss1> self(this);
    _tween = FadeGlow(glow, 1, EYE_FLASH_TIME).OnComplete([self, glow] {
        if (Boss1* boss = self.Get()) boss->_tween = FadeGlow(glow, 0, EYE_FLASH_TIME);
    });
}

}  // namespace qv
