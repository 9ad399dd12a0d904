/*
 * Moves the stripe with one linear tween whose completion calls the same method again, so the loop
 * goes on while both handles still resolve.
 */
#include "game/effects/FlashEfffect.h"

#include "engine/tween/TransformTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace qv {

void FlashEfffect::Start() {
    BaseController::Start();
    StartFlashEffect(Flash.Get());
}

void FlashEfffect::StartFlashEffect(qv::Image* image) {
    const qv::Image* picture = Image.Get();
    const RectTransform* rect = picture ? picture->GetComponent<RectTransform>() : nullptr;
    if (!image || !rect) return;
    const float w = rect->GetRect().width;
    Transform* t = image->GetTransform();
    // The start is set before the delay, so the stripe waits at w; for a width of 200 it then runs
    // from 200 to -200.
    t->SetLocalPosition({w, 0, 0});
    Ref<FlashEfffect> self(this);
    Ref<qv::Image> stripe(image);
    TweenLocalMoveX(t, -w, time).SetEase(Ease::Linear).SetDelay(timeDelay).OnComplete([self, stripe] {
        FlashEfffect* shine = self.Live();
        if (qv::Image* i = stripe.Get(); shine && i) shine->StartFlashEffect(i);
    });
}

}  // namespace qv
