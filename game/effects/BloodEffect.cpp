#include "game/effects/BloodEffect.h"

#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTween.h"
#include "game/core/Ball.h"
#include "game/weapons/BossHit.h"

namespace qv {

void BloodEffect::StartEffect(Ball* ball) {
    const SpriteRenderer* picture = ball->Picture.Get();
    const Rect bounds = picture ? picture->Bounds() : Rect{};
    Run(ball->GetTransform()->Position().XY(), {bounds.width, bounds.height},
        picture ? picture->GetColor() : Color::White());
}

void BloodEffect::StartEffect(BossHit* bossHit) {
    const CircleCollider2D* zone = bossHit->CircleCollider.Get();
    const Rect bounds = zone ? zone->Bounds() : Rect{};
    Run(bossHit->GetTransform()->Position().XY(), {bounds.width, bounds.height}, bossHit->BloodColor);
}

void BloodEffect::Run(Vec2 center, Vec2 size, Color color) {
    Transform* t = GetTransform();
    t->SetPosition({center.x, center.y - 0.25f * size.y, 0});
    SpriteRenderer* picture = Picture.Get();
    if (picture) picture->SetColor(color);
    const float s = Random::Range(0.05f, 0.3f);
    t->SetLocalScale({s, s, s});
    const float d = Random::Range(0.2f, 0.3f);
    // The drop's own height, not its bounds at the small scale just set: drops land 0.5 to 1 drop below
    // the ball whatever their size.
    const float h = picture ? picture->LocalBounds().height : 0.f;
    // Computed in the world, applied in the parent's space: the effect controller sits at the origin.
    const Vec3 target{center.x + Random::Range(-0.5f * size.x, 0.5f * size.x),
                      center.y - 0.5f * size.y - Random::Range(0.5f * h, h), 0};
    // The move dies with its target, this drop's transform, so when it completes the drop is still there:
    // a plain pointer will do, and it fits the callback's own room where a handle would be allocated apart
    // for every drop.
    GameObject* self = GetGameObject();
    TweenLocalMove(t, target, d).SetEase(Ease::OutQuad).OnComplete([self] { Destroy(self); });
}

}  // namespace qv
