#include "game/menu/SlideToShoot.h"

#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

namespace qv {
namespace {

/// Seconds each mark trails the hand, and waits after arriving before it fades.
constexpr float MARK_DELAY[3] = {0.1f, 0.2f, 0.3f};
constexpr float MARK_WAIT[3] = {0.2f, 0.1f, 0.f};
constexpr float HAND_WAIT = 0.3f;
/// Seconds from step A to step B, and from step B to the next sweep.
constexpr float STEP_B_AT = 0.1f;
constexpr float NEXT_AFTER = 2.f;

Vec3 LocalOf(const Ref<Image>& image) {
    const Image* i = image.Get();
    return i ? i->GetTransform()->LocalPosition() : Vec3{};
}

TweenHandle Fade(Image* image, float to, float duration) {
    return Tween::ToAlpha(
        image, [image] { return image->GetColor(); }, [image](Color c) { image->SetColor(c); }, to, duration);
}

/// Back to the sweep's start, transparent white, and fading in to `alpha`.
void Rewind(Image* image, Vec3 end, float alpha) {
    if (!image) return;
    image->GetTransform()->SetLocalPosition({end.x - SlideToShoot::SWEEP, end.y, 0});
    image->SetColor({1, 1, 1, 0});
    Fade(image, alpha, SlideToShoot::FADE_IN);
}

/// Slides back to its own x after `delay`, then waits `wait` and fades out.
void Slide(Image* image, Vec3 end, float delay, float wait) {
    if (!image) return;
    Ref<Image> ref(image);
    TweenLocalMoveX(image->GetTransform(), end.x, SlideToShoot::SLIDE)
        .SetEase(Ease::OutQuad)
        .SetDelay(delay)
        .OnComplete([ref, wait] {
            if (Image* i = ref.Get()) Fade(i, 0.f, SlideToShoot::FADE_OUT).SetDelay(wait);
        });
}

}  // namespace

void SlideToShoot::Start() {
    BaseController::Start();
    _handPos = LocalOf(ImageHand);
    _sw1Pos = LocalOf(ImageSwoosh1);
    _sw2Pos = LocalOf(ImageSwoosh2);
    _sw3Pos = LocalOf(ImageSwoosh3);
    SwipeHand();
}

void SlideToShoot::SwipeHand() {
    if (Image* hand = ImageHand.Get()) {
        hand->GetTransform()->SetLocalPosition({_handPos.x - SWEEP, _handPos.y, _handPos.z});
        hand->SetColor({1, 1, 1, 0});
    }
    Ref<SlideToShoot> self(this);
    SequenceHandle sweep = Tween::NewSequence();
    sweep
        .AppendCallback([self] {
            if (SlideToShoot* s = self.Get()) s->StepA();
        })
        .AppendInterval(STEP_B_AT)
        .AppendCallback([self] {
            if (SlideToShoot* s = self.Get()) s->StepB();
        })
        .AppendInterval(NEXT_AFTER)
        .AppendCallback([self] {
            if (SlideToShoot* s = self.Get()) s->SwipeHand();
        });
    // The hint's own: it ends when the hint is destroyed.
    sweep.SetTarget(GetGameObject());
}

void SlideToShoot::StepA() {
    Rewind(ImageHand.Get(), _handPos, 1.f);
    Rewind(ImageSwoosh1.Get(), _sw1Pos, MARK_ALPHA);
    Rewind(ImageSwoosh2.Get(), _sw2Pos, MARK_ALPHA);
    Rewind(ImageSwoosh3.Get(), _sw3Pos, MARK_ALPHA);
}

void SlideToShoot::StepB() {
    Slide(ImageHand.Get(), _handPos, 0.f, HAND_WAIT);
    Slide(ImageSwoosh1.Get(), _sw1Pos, MARK_DELAY[0], MARK_WAIT[0]);
    Slide(ImageSwoosh2.Get(), _sw2Pos, MARK_DELAY[1], MARK_WAIT[1]);
    Slide(ImageSwoosh3.Get(), _sw3Pos, MARK_DELAY[2], MARK_WAIT[2]);
}

}  // namespace qv
