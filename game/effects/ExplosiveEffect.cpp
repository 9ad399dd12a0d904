/*
 * Builds the whole burst in one call: it places and scales the effect at the ball, draws one
 * colour, then starts tweens on the template's rings and on fresh copies of the streak and blob
 * prefabs. Streaks and blobs move in the effect's local space, so its scale stretches their flight
 * as well. The first ring's fade removes the object, and a timer takes over when that ring is
 * missing.
 */
#include "game/effects/ExplosiveEffect.h"

#include "engine/tween/TransformTween.h"
#include "game/app/GameColor.h"
#include "game/core/Ball.h"
#include "game/effects/EffectTweens.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qv {
namespace {

/// Each ring grows to its scale, then (0.2 s after the start) fades.
struct RingMove {
    float scale, growTime, fadeTime;
};
// With the 0.2 second delay the fades end at 0.6, 0.5 and 0.4 seconds, just as each ring stops
// growing. The first ring is the smallest and the last to vanish, and its end matches LIFE.
constexpr std::array<RingMove, 3> RINGS = {{{0.8f, 0.6f, 0.4f}, {1.1f, 0.5f, 0.3f}, {1.4f, 0.4f, 0.2f}}};
constexpr float FADE_DELAY = 0.2f;
constexpr int STREAKS = 10;
constexpr int BLOBS = 5;

}  // namespace

void ExplosiveEffect::StartEffect(Ball* ball) {
    Transform* t = GetTransform();
    const Transform* bt = ball->GetTransform();
    const float s = std::max(bt->LocalScale().x * 1.2f, 0.4f);
    t->SetLocalScale({s, s, s});
    t->SetPosition(bt->Position());

    const auto& palette = GameColor::GAME_COLOR;
    _color = palette[static_cast<size_t>(Random::Range(0, static_cast<int>(palette.size())))];

    Ref<GameObject> self(GetGameObject());
    const std::array<SpriteRenderer*, 3> rings = {Circle1.Get(), Circle2.Get(), Circle3.Get()};
    for (size_t i = 0; i < rings.size(); ++i) {
        SpriteRenderer* ring = rings[i];
        if (!ring) continue;
        ring->SetColor(_color);
        TweenScale(ring->GetTransform(), RINGS[i].scale, RINGS[i].growTime).SetEase(Ease::OutQuad);
        TweenHandle fade =
            FadeSprite(ring, 0.f, RINGS[i].fadeTime).SetDelay(FADE_DELAY).SetEase(Ease::InQuad);
        // Only the longest fade may end the effect; tying removal to another ring would cut this
        // one short.
        if (i == 0)
            fade.OnComplete([self] {
                if (GameObject* go = self.Get()) Destroy(go);
            });
    }
    // The largest balls show two rings.
    if (ball->Size == 3 && rings[2]) rings[2]->GetGameObject()->SetActive(false);
    if (!rings[0]) StartRoutine(DestroyAfter(self, LIFE));

    // The second ring's unscaled sprite width sets how far the pieces fly; without that sprite the
    // span is 1.
    const float span = rings[1] && rings[1]->GetSprite() ? rings[1]->GetSprite()->LocalBounds().width : 1.f;
    for (int i = 0; i < STREAKS && Line; ++i) {
        GameObject* streak = Instantiate(Line, t);
        if (!streak) break;
        Transform* st = streak->GetTransform();
        st->SetLocalScale({1, Random::Range(0.5f, 1.f), 0});
        streak->SetActive(true);
        auto* sprite = streak->GetComponent<SpriteRenderer>();
        if (sprite) sprite->SetColor(_color);
        const int f = Random::Range(0, 360);
        st->SetLocalRotation(static_cast<float>(f));
        const float r = Random::Range(0.5f * span, span);
        const float d = Random::Range(0.4f, 0.6f);
        // The flight direction is the streak's rotation less 90 degrees: f = 0 flies straight
        // down, f = 90 to the right.
        const float a = static_cast<float>(f - 90) * kDeg2Rad;
        TweenLocalMove(st, {r * std::cos(a), r * std::sin(a), 0}, d).SetEase(Ease::OutQuad);
        if (sprite) FadeSprite(sprite, 0.f, d).SetEase(Ease::InQuad);
    }
    for (int i = 0; i < BLOBS && BallBlur; ++i) {
        GameObject* blob = Instantiate(BallBlur, t);
        if (!blob) break;
        blob->SetActive(true);
        const float d = Random::Range(0.4f, 0.6f);
        // Blobs stay near the centre: with a span of 2 they travel 0.4 to 0.5, against 1 to 2 for
        // streaks.
        const float r = Random::Range(span / 5.f, span * 0.25f);
        const float g = RandomAngleRadians();
        TweenLocalMove(blob->GetTransform(), {r * std::cos(g), r * std::sin(g), 0}, d).SetEase(Ease::OutQuad);
        if (auto* sprite = blob->GetComponent<SpriteRenderer>())
            FadeSprite(sprite, 0.f, d).SetEase(Ease::InQuad);
    }
}

}  // namespace qv
