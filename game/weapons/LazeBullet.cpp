/*
 * Starts the two beams' sweeps once, then keeps the hand sprites on the cannon's arm bones each
 * frame.
 */
#include "game/weapons/LazeBullet.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Skeleton.h"
#include "game/weapons/Canon.h"
#include "game/weapons/LazeLine.h"

namespace qv {

void LazeBullet::Awake() {
    // The opposite signs mirror the two sweeps.
    if (LazeLine* left = LeftLaze.Get()) left->TweenLaze(-1);
    if (LazeLine* right = RightLaze.Get()) right->TweenLaze(1);
}

void LazeBullet::LateUpdate() { PlaceHands(); }

void LazeBullet::PlaceHands() {
    const qv::Canon* canon = Canon.Get();
    if (!canon) return;
    const Transform* self = GetTransform();
    auto place = [self](SpriteRenderer* hand, const SkeletonSlotRef& arm) {
        const Slot* slot = arm.Get();
        if (!hand || !slot) return;
        // The bone's position is in skeleton space, so it becomes a correct world point only while
        // this transform coincides with the skeleton's. A missing hand or slot leaves that hand
        // where it was.
        const Vec2 p = self->TransformPoint(slot->GetBone().SkeletonPosition());
        hand->GetTransform()->SetPosition({p.x, p.y, 0});
    };
    place(HandLeft.Get(), canon->LeftArm);
    place(HandRight.Get(), canon->RightArm);
}

}  // namespace qv
