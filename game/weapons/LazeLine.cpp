/*
 * Sweeps a laser beam and redraws it each frame from the hand to the nearest ball or to full
 * length. The sweep turns the parent pivot, Trace casts along the resulting up direction, and the
 * marker's place becomes the line's end.
 */
#include "game/weapons/LazeLine.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/Tween.h"
#include "game/weapons/Canon.h"
#include "game/weapons/WeaponTargets.h"

namespace qv {

void LazeLine::TweenLaze(int t) {
    Transform* pivot = GetTransform()->Parent();
    if (!pivot) return;
    // Ends an earlier sweep, so that two never turn the same pivot.
    _sweep.Kill();
    // For t = 1 the pivot goes to -30, then 30, then 0 degrees; t = -1 reverses the signs. A cycle
    // lasts 2.5 s and ends at 0, so the restart does not jump.
    const float swing = SWEEP_ANGLE * static_cast<float>(t);
    SequenceHandle sweep = Tween::NewSequence();
    sweep.AppendInterval(SWEEP_WAIT)
        .Append(TweenLocalRotate(pivot, -swing, SWEEP_OUT))
        .Append(TweenLocalRotate(pivot, swing, SWEEP_ACROSS))
        .Append(TweenLocalRotate(pivot, 0.f, SWEEP_BACK));
    sweep.SetLoops(-1, LoopType::Restart);
    sweep.SetTarget(pivot);
    _sweep = sweep;
}

void LazeLine::LateUpdate() { Trace(); }

void LazeLine::Trace() {
    GameObject* marker = LaserHit.Get();
    const GameObject* hand = Hand.Get();
    if (!marker || !hand) return;
    const Vec3 from = hand->GetTransform()->Position();
    const Vec2 origin{from.x, from.y};
    // The mask holds only the ball layer, so colliders on other layers do not shorten the beam.
    const RaycastHit2D hit = Physics2D::Raycast(origin, GetTransform()->Up(), LENGTH, 1u << Layers::BALL);
    Transform* m = marker->GetTransform();
    if (hit)
        m->SetPosition({hit.Point.x, hit.Point.y, 0});
    else
        m->SetLocalPosition({0, LENGTH, 0});
    if (LineRenderer* beam = Beam.Get()) {
        // Read back in world space, because the miss case sets a local position.
        const Vec3 end = m->Position();
        beam->SetPositions(origin, {end.x, end.y});
    }
}

void LazeLine::OnTriggerEnter2D(Collider2D* other) {
    if (!GetGameObject()->ActiveInHierarchy()) return;
    Ball* ball = BallOf(other);
    const qv::Canon* canon = Canon.Get();
    if (!ball || !canon || !ball->OnFrameGame()) return;
    ball->Bleed(canon->FirePower * BEAM_POWER);
}

}  // namespace qv
