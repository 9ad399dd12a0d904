/*
 * Runs a fade sequence and a rise side by side and destroys the object when the sequence
 * completes, or by a timer if there is no sprite.
 */
#include "game/effects/PowerUpEffect.h"

#include "engine/tween/TransformTween.h"
#include "game/effects/EffectTweens.h"

namespace qv {

void PowerUpEffect::StartEffect(Vec3 position) {
    Ref<GameObject> self(GetGameObject());
    if (SpriteRenderer* picture = Picture.Get()) {
        SequenceHandle flash = Tween::NewSequence();
        // The steps add up to 0.1 + 0.3 + 0.1 = 0.5 seconds, as long as the rise.
        flash.Append(FadeSprite(picture, 0.5f, 0.1f))
            .AppendInterval(0.3f)
            .Append(FadeSprite(picture, 0.f, 0.1f));
        flash.SetTarget(GetGameObject());
        flash.OnComplete([self] {
            if (GameObject* go = self.Get()) Destroy(go);
        });
    } else {
        StartRoutine(DestroyAfter(self, 0.5f));
    }
    Transform* t = GetTransform();
    t->SetPosition({position.x, position.y + 0.5f, position.z});
    TweenMoveY(t, position.y + 1.f, 0.5f);
}

}  // namespace qv
