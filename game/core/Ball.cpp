/*
 * Carries a ball from setup through entry, hits, bounces and pauses to its removal. Setup stores
 * the field first, because the scale depends on the field's width, then the size, then the hit
 * points. Damage runs from Bleed into SetHearth, which redraws the ball or, at zero, hands it to
 * the field to split. StartRig turns a waiting or sliding ball into a falling, spinning one. The
 * scale kept by SetSize is the base that the radius and the hit pulse work from, and the paused
 * flag also holds back tweens created during a pause.
 */
#include "game/core/Ball.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/app/AudioController.h"
#include "game/app/DATA_RESOURCES.h"
#include "game/app/FormatUtil.h"
#include "game/app/GameColor.h"
#include "game/app/GameController.h"
#include "game/content/Layers.h"
#include "game/core/FrameGame.h"
#include "game/core/PlayController.h"
#include "game/core/PlayUI.h"
#include "game/effects/EffectController.h"

#include <algorithm>
#include <cmath>

namespace qv {
namespace {
constexpr float ENTRY_TIME = 0.9f;
constexpr float SPIN_TIME = 6.f;
constexpr float PULSE_SCALE = 1.15f;
// Length of each half of the pulse, so a full swell and return takes 0.04 s.
constexpr float PULSE_TIME = 0.02f;
constexpr float FADE_TIME = 0.3f;
// Height above or below the world origin past which Update breaks the ball.
constexpr float WORLD_LIMIT = 30.f;
constexpr float SHAKE_TIME = 0.2f;
constexpr float SHAKE_STEP = 0.02f;

void PlaySound(const char* path) {
    if (AudioController* audio = GameController::AudioController()) audio->PlayOneShot(path);
}

// Null when the field has no play controller or that has no effect controller; callers test the
// result and go on without effects.
EffectController* Effects(const FrameGame& field) {
    PlayController* pc = field.PlayController.Get();
    return pc ? pc->EffectController.Get() : nullptr;
}

}  // namespace

// References wired by the template win; the lookup only fills those left empty.
void Ball::Awake() {
    if (!Body) Body = GetComponent<Rigidbody2D>();
    if (!CircleCollider) CircleCollider = GetComponent<CircleCollider2D>();
}

void Ball::SetFrameGame(FrameGame* frameGame) { _frameGame = frameGame; }

FrameGame* Ball::GetFrameGame() const { return _frameGame.Get(); }

void Ball::InitBall(FrameGame* frameGame, int size, int hearth) {
    SetFrameGame(frameGame);
    if (frameGame && Picture)
        if (PlayController* pc = frameGame->PlayController.Get())
            if (pc->BallSprite) Picture->SetSprite(pc->BallSprite);
    SetSize(size);
    // Zero and negative values become 1, so setting up a ball can never trigger a split.
    if (hearth < 2) hearth = 1;
    // Stored before SetHearth, which pulses only below this value; a fresh ball therefore appears
    // without a hit pulse.
    OrigilHearth = hearth;
    SetHearth(static_cast<float>(hearth));
}

void Ball::InitBall(FrameGame* frameGame, Vec2 position, bool isLeft, float targetX, int size, int hearth) {
    InitBall(frameGame, size, hearth);
    const float r = CircleCollider ? CircleCollider->Radius() : 0.5f;
    // The slide starts one world radius outside the given x and ends at least one radius inside
    // it. With a left wall at x = -3.6 and a radius of 0.504, the ball starts at -4.104 and stops
    // no further left than -3.096.
    const float reach = r * _scale.x;
    Transform* t = GetTransform();
    t->SetPosition({isLeft ? position.x - reach : position.x + reach, position.y - r, 0});
    const int vX = isLeft ? Random::Range(70, 140) : Random::Range(-140, -70);
    const float target =
        isLeft ? std::max(targetX, position.x + reach) : std::min(targetX, position.x - reach);
    // The callback holds a Ref and checks it, since the slide outlasts this call and the ball may
    // be gone when it ends.
    Ref<Ball> self(this);
    _moveTween = TweenMoveX(t, target, ENTRY_TIME).SetEase(Ease::OutQuad).OnComplete([self, vX] {
        if (Ball* ball = self.Live()) {
            ball->StartRig();
            if (Rigidbody2D* body = ball->Body.Get()) body->AddForce({static_cast<float>(vX), 0});
        }
    });
}

void Ball::SetSize(int size) {
    Size = std::clamp(size, 0, 3);
    const float r = CircleCollider ? CircleCollider->Radius() : 0.5f;
    const float horz = _frameGame ? _frameGame->HorzExtent : 3.6f;
    // Dividing by the collider radius makes the world radius depend only on the size and the
    // field. Size 2 with HorzExtent 3.6 and a collider radius of 0.5 gives scale 0.3 * 3.6 / 0.5 =
    // 2.16, hence a world radius of 1.08.
    const float s = _ballSize[static_cast<size_t>(Size)] * horz / r;
    _scale = {s, s};
    GetTransform()->SetLocalScale({s, s, 1});
}

// Each tier includes its upper bound: 5 gives index 0, 5.5 gives 1, 640 gives 7.
int Ball::ColorIndex(float hearth) {
    static constexpr float TIERS[] = {5, 10, 20, 40, 80, 160, 320, 640};
    int index = 0;
    for (float tier : TIERS) {
        if (hearth <= tier) return index;
        ++index;
    }
    return index;  // 8: above 640
}

float Ball::NumberScale(float hearth) {
    if (hearth >= 10000) return 0.12f;
    if (hearth >= 1000) return 0.14f;
    return 0.2f;
}

// Rounding up keeps a ball with 0.3 points left from showing 0 while it is still in play.
std::string Ball::NumberText(float hearth) { return FormatUtil::FormatFloat(std::ceil(hearth)); }

void Ball::SetHearth(float hearth) {
    Hearth = hearth;
    // Returns before the label, colour and pulse are touched, because the ball now belongs to the
    // field's split.
    if (hearth <= 0) {
        Hearth = 0;
        if (FrameGame* field = _frameGame.Get()) field->SplitBall(this, GetTransform()->Position());
        return;
    }
    if (TextRenderer* label = Label.Get()) {
        const float k = NumberScale(hearth);
        label->GetTransform()->SetLocalScale({k, k, 1});
        label->SetText(NumberText(hearth));
    }
    if (SpriteRenderer* picture = Picture.Get())
        picture->SetColor(GameColor::GAME_COLOR[static_cast<size_t>(ColorIndex(hearth))]);

    // A pulse cut short would leave the ball swollen: the next one (or none) starts from its own size.
    Transform* t = GetTransform();
    if (_tweenScale.IsActive()) {
        _tweenScale.Kill();
        t->SetLocalScale({_scale.x, _scale.y, 1});
    }
    // Needs a size already set and some damage taken; a zero scale would make the pulse shrink the
    // ball to nothing.
    if ((_scale.x != 0 || _scale.y != 0) && Hearth < static_cast<float>(OrigilHearth)) {
        _tweenScale = Tween::NewSequence();
        _tweenScale.Append(TweenScale(t, Vec3{_scale.x * PULSE_SCALE, _scale.y * PULSE_SCALE, 1}, PULSE_TIME))
            .Append(TweenScale(t, Vec3{_scale.x, _scale.y, 1}, PULSE_TIME))
            .SetTarget(t);
        if (_paused) _tweenScale.Pause();
    }
}

bool Ball::Pulsing() const { return _tweenScale.IsActive(); }

void Ball::Bleed(float power) {
    FrameGame* field = _frameGame.Get();
    if (!field || field->Status() != PLAYING) return;
    // A ball already broken this frame takes no further hits (its object goes at the end of the frame).
    if (GetGameObject()->IsDestroying()) return;
    SetHearth(Hearth - power);
    PlayController* pc = field->PlayController.Get();
    if (pc && pc->SurvivalMode)
        if (PlayUI* ui = pc->PlayUI.Get()) ui->AddScore(static_cast<int>(std::min(power, Hearth)));
    if (EffectController* effects = Effects(*field)) effects->StartBleed(this);
    PlaySound(DATA_RESOURCES::AUDIO::BALL_BREAK2);
}

void Ball::StartRig() {
    if (CircleCollider2D* collider = CircleCollider.Get()) collider->SetIsTrigger(false);
    if (Rigidbody2D* body = Body.Get()) body->SetGravityScale(_gravity);
    // The old spin must end before the angle is reset, or two tweens would turn the same
    // transform.
    _tween.Kill();
    Transform* t = GetTransform();
    t->SetLocalRotation(0);
    // 0 and 360 degrees are the same orientation, so the mode that takes the shortest way would
    // not turn the ball at all.
    _tween = TweenLocalRotate(t, 360.f, SPIN_TIME, RotateMode::FastBeyond360)
                 .SetEase(Ease::OutQuad)
                 .SetLoops(-1, LoopType::Restart);
    if (_paused) _tween.Pause();
}

float Ball::WorldRadius() const {
    // Falls back to the same 0.5 as SetSize, so the radius stays right for a ball without a
    // collider.
    const float r = CircleCollider ? CircleCollider->Radius() : 0.5f;
    return r * _scale.x;
}

bool Ball::OnFrameGame() const {
    const FrameGame* field = _frameGame.Get();
    if (!field) return false;
    const float x = GetTransform()->Position().x;
    // A ball entering from a wall at HorzExtent starts exactly on this limit, and the strict
    // comparison keeps it out of reach until it has moved inward.
    const float reach = field->HorzExtent + WorldRadius();
    return x > -reach && x < reach;
}

void Ball::OnCollisionEnter2D(const Collision2D& collision) {
    FrameGame* field = _frameGame.Get();
    GameObject* other = collision.GetGameObject();
    if (!field || !other || !other->CompareTag(Tags::GROUND) || field->Status() != PLAYING) return;
    Rigidbody2D* body = Body.Get();
    if (!body) return;
    // Clearing the fall speed makes the kick alone decide the bounce height, however far the ball
    // fell; the sideways speed is kept.
    body->SetVelocity({body->Velocity().x, 0});
    body->AddForce({0, _yForce[static_cast<size_t>(Size)]});
    if (EffectController* effects = Effects(*field)) effects->StartDustEffect(this);
    // The shake grows with size, from 0.02 for size 0 to 0.08 for size 3.
    field->ShakeCamera(static_cast<float>(Size + 1) * SHAKE_STEP, SHAKE_TIME);
}

void Ball::Update() {
    const float y = GetTransform()->Position().y;
    // Goes straight to SetHearth, so a stray ball is broken in any game status and without score
    // or hit sound. The destroying check prevents a second split while the object waits for
    // removal.
    if ((y < -WORLD_LIMIT || y > WORLD_LIMIT) && !GetGameObject()->IsDestroying()) SetHearth(0);
}

void Ball::LateUpdate() {
    TextRenderer* label = Label.Get();
    if (!label) return;
    Transform* number = label->GetTransform();
    // The template's offset is read once, before this method first moves the number; reading it
    // again later would add up the rotations.
    if (!_labelPlaced) {
        _labelOffset = number->LocalPosition();
        _labelPlaced = true;
    }
    // The spin turns the ball's root; turning the number back by the same angle about the centre undoes it.
    const float spin = GetTransform()->LocalRotation();
    const float a = -spin * kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    number->SetLocalRotation(-spin);
    // For a spin of 90 degrees, an offset of (0, -0.1) becomes (-0.1, 0) locally, which the root's
    // turn carries back to (0, -0.1) below the centre.
    number->SetLocalPosition(
        {_labelOffset.x * c - _labelOffset.y * s, _labelOffset.x * s + _labelOffset.y * c, _labelOffset.z});
}

void Ball::Pause() {
    // A second pause keeps the state saved by the first, so the resume restores the live ball.
    if (_paused) return;
    _paused = true;
    Rigidbody2D* body = Body.Get();
    CircleCollider2D* collider = CircleCollider.Get();
    if (body) {
        // Velocity, gravity and trigger flag are read before they are overwritten, as Resume has
        // no other source for them.
        Vec2 v = body->Velocity();
        _savedVelocity = {v.x, v.y, 0};
        _saveGravity = body->GravityScale();
    }
    if (collider) {
        _saveTrigger = collider->IsTrigger();
        collider->SetIsTrigger(true);
    }
    if (body) {
        body->SetGravityScale(0);
        body->SetVelocity({0, 0});
        body->SetIsKinematic(true);
    }
    _tween.Pause();
    _moveTween.Pause();
    _tweenScale.Pause();
}

void Ball::Resume() {
    if (!_paused) return;
    _paused = false;
    if (Rigidbody2D* body = Body.Get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(_savedVelocity.XY());
        body->SetGravityScale(_saveGravity);
    }
    // Restores the saved flag instead of forcing a solid ball, so one paused during its slide
    // returns to the state it had then.
    if (CircleCollider2D* collider = CircleCollider.Get()) collider->SetIsTrigger(_saveTrigger);
    // The slide and pulse carry on where they stopped, but the spin returns to its start. A ball
    // still sliding gets a new spin from StartRig when it arrives.
    _tween.Rewind();
    _moveTween.Play();
    _tweenScale.Play();
}

void Ball::DestroyBall() {
    SpriteRenderer* picture = Picture.Get();
    // With no picture there is nothing to fade, so the object is destroyed at once.
    if (!picture) {
        Destroy(GetGameObject());
        return;
    }
    Ref<TextRenderer> label = Label;
    GameObject* go = GetGameObject();
    Tween::To(
        picture, [picture] { return picture->Alpha(); }, [picture](float a) { picture->SetAlpha(a); }, 0.f,
        FADE_TIME)
        .OnUpdate([picture, label] {
            // The number copies the picture's alpha on each update, so both vanish together.
            if (TextRenderer* l = label.Get()) l->SetColor({1, 1, 1, picture->Alpha()});
        })
        .OnComplete([go] { Destroy(go); });
}

// The tweens act on this ball's transform and must not outlive it.
void Ball::OnDestroy() {
    _moveTween.Kill();
    _tween.Kill();
    _tweenScale.Kill();
}

}  // namespace qv
