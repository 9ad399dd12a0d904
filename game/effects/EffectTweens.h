#pragma once
// Small tween helpers the play-field effects share.
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace qv {

/// Fades a sprite's alpha to `alpha` over duration seconds; the tween dies with the sprite.
inline TweenHandle FadeSprite(SpriteRenderer* sprite, float alpha, float duration) {
    return Tween::To(
        sprite, [sprite] { return sprite->Alpha(); }, [sprite](float a) { sprite->SetAlpha(a); }, alpha,
        duration);
}

/// A random whole angle of 0 to 359 degrees, in radians.
inline float RandomAngleRadians() { return static_cast<float>(Random::Range(0, 360)) * kDeg2Rad; }

/// A routine that destroys an object after `seconds` (start it on a behaviour of that object, so it ends
/// with it).
inline Routine DestroyAfter(Ref<GameObject> object, float seconds) {
    co_await WaitSeconds(seconds);
    if (GameObject* go = object.Get()) Destroy(go);
}

}  // namespace qv
