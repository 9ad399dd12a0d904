/*
 * Spawns a random handful of blobs under the effect's own transform, tweens each outward and to
 * zero alpha, and leaves removal to one timed routine on the effect.
 */
#include "game/effects/DustEffect.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/tween/TransformTween.h"
#include "game/core/Ball.h"
#include "game/effects/EffectTweens.h"

#include <algorithm>
#include <cmath>

namespace qv {

void DustEffect::StartEffect(Ball* ball) {
    Transform* t = GetTransform();
    const Transform* bt = ball->GetTransform();
    // A ball at scale 0.5 gives 0.6; one at 0.2 would give 0.24 and is raised to 0.4.
    const float s = std::max(bt->LocalScale().x * 1.2f, 0.4f);
    t->SetLocalScale({s, s, s});
    const CircleCollider2D* collider = ball->CircleCollider.Get();
    const Rect bounds = collider ? collider->Bounds() : Rect{};
    const Vec3 at = bt->Position();
    t->SetPosition({at.x, at.y - 0.5f * bounds.height, at.z});

    const float width = bounds.width;
    // The bound is drawn anew before each blob: 5 to 9 blobs.
    for (int made = 0; made < Random::Range(5, 10); ++made) {
        GameObject* blob = BallBlur ? Instantiate(BallBlur, t) : nullptr;
        if (!blob) break;
        blob->SetActive(true);
        const float d = Random::Range(0.4f, 0.6f);
        // The radius is in the effect's local space, so the scale set above applies to it too.
        const float r = Random::Range(0.25f * width, width / 3.f);
        const float a = RandomAngleRadians();
        const float k = Random::Range(0.2f, 0.4f);
        Transform* piece = blob->GetTransform();
        piece->SetLocalScale({k, k, 0});
        TweenLocalMove(piece, {r * std::cos(a), r * std::sin(a), 0}, d).SetEase(Ease::OutQuad);
        if (auto* sprite = blob->GetComponent<SpriteRenderer>())
            FadeSprite(sprite, 0.f, d).SetEase(Ease::InQuad);
    }
    // The longest blob tween is 0.6 seconds, equal to LIFE, so one timer covers them all.
    StartRoutine(DestroyAfter(GetGameObject(), LIFE));
}

}  // namespace qv
