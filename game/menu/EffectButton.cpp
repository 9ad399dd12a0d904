/*
 * Plays one ripple: StartEff sizes the object from the pressed button's picture, then runs a
 * growth tween and a fade sequence side by side, each half a second long. The end of the growth
 * gives the object back to the pool. A ripple may therefore arrive with the look of its last use,
 * so StartEff resets colour and size before the tweens start.
 */
#include "game/menu/EffectButton.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/effects/VeskPool.h"

namespace qv {

void EffectButton::Awake() {
    BaseController::Awake();
    if (!Image.Get()) Image = GetComponent<qv::Image>();
}

void EffectButton::StartEff(qv::Image* parent) {
    qv::Image* image = Image.Get();
    RectTransform* rect = GetComponent<RectTransform>();
    if (!image || !rect) return;
    if (!parent) parent = image;
    image->SetColor({1, 1, 1, 0});
    const RectTransform* around = parent->GetComponent<RectTransform>();
    const Vec2 size = around ? around->Size() : rect->Size();
    // A button of 200 by 80 starts a ring of 210 by 90, which grows to 280 by 160.
    rect->SetSizeDelta({size.x + START_GROWTH, size.y + START_GROWTH});

    GameObject* go = GetGameObject();
    Ref<GameObject> self(go);
    // Both tweens are the ripple object's own, so giving it back to the pool stops whatever still runs.
    Tween::To(
        go, [rect] { return rect->SizeDelta(); }, [rect](Vec2 s) { rect->SetSizeDelta(s); },
        Vec2{size.x + START_GROWTH + GROWTH, size.y + START_GROWTH + GROWTH}, LIFE)
        .OnComplete([self] {
            if (GameObject* ripple = self.Live()) VeskPool::Despawn(ripple);
        });
    auto fade = [go, image](float to, float duration) {
        return Tween::ToAlpha(
            go, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); }, to,
            duration);
    };
    SequenceHandle flash = Tween::NewSequence();
    flash.Append(fade(1.f, FADE_IN)).Append(fade(0.f, FADE_OUT));
    flash.SetTarget(go);
}

}  // namespace qv
