/*
 * Joins a skeleton, the state that animates it and a sprite cache for an owning component. Build
 * sets up all three from one set of data; after that Advance moves time and poses, and DrawSlots
 * paints the result. Swapping the skeleton runs Build again, so pointers to the old bones, slots
 * and track entries become invalid.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/StateHasher.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonSystem.h"

namespace qv {

SkeletonAnimation::SkeletonAnimation(Component& owner, SkeletonAnimationDef def)
    : _owner(&owner), _system(&SkeletonSystem::Of(Engine::Current())), _def(std::move(def)) {
    _system->Add(this);
    Build(_def.SkeletonName.empty() ? nullptr : SkeletonData::Load(_def.SkeletonName));
}

// The engine removes its objects before its systems, so the system is still there.
SkeletonAnimation::~SkeletonAnimation() { _system->Remove(this); }

void SkeletonAnimation::Build(std::shared_ptr<const SkeletonData> data) {
    _skeleton = std::make_unique<Skeleton>(data);
    // Takes the skeleton's own data pointer, which is an empty SkeletonData rather than null when
    // none was given.
    _state = std::make_unique<AnimationState>(_skeleton->DataPtr());
    _state->TimeScale = _def.TimeScale;
    _sprites.assign(_skeleton->Slots().size(), {});
    if (!_def.StartingAnimation.empty()) _state->SetAnimation(0, _def.StartingAnimation, _def.Loop);
    _state->Apply(*_skeleton);
}

void SkeletonAnimation::SetSkeleton(const std::string& name) {
    _def.SkeletonName = name;
    Build(name.empty() ? nullptr : SkeletonData::Load(name));
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Reads the name before the move below gives data away.
    _def.SkeletonName = data ? data->Name : std::string();
    Build(std::move(data));
}

Skeleton& SkeletonAnimation::GetSkeleton() {
    // The owner's transform exists only once the component is attached, so the root is bound on use.
    _skeleton->SetRoot(_owner->GetTransform(), UnitScale());
    return *_skeleton;
}

void SkeletonAnimation::Advance(float dt) {
    // Update comes first, so an animation started by a completion handler already shows in this
    // pose.
    _state->Update(dt);
    _state->Apply(*_skeleton);
}

void SkeletonAnimation::RefreshPose() { _state->Apply(*_skeleton); }

void SkeletonAnimation::DrawSlots(DrawContext& context, const Affine2& skeletonToSpace, Color tint) {
    Skeleton& skeleton = *_skeleton;
    auto& slots = skeleton.Slots();
    if (_sprites.size() != slots.size()) _sprites.assign(slots.size(), {});
    for (size_t i = 0; i < slots.size(); ++i) {
        const Slot& slot = slots[i];
        const AttachmentData* a = slot.Attachment();
        if (!a) continue;
        Color c = slot.GetColor() * tint;
        if (c.a <= 0) continue;
        SpriteFor& cached = _sprites[i];
        // Loads only when the slot shows another attachment than when it was last drawn.
        if (cached.attachment != a) cached = {a, Sprites::Load(a->SpritePath)};
        // Read right to left: attachment to bone, bone to skeleton, skeleton to target space.
        Affine2 model = skeletonToSpace * slot.GetBone().SkeletonMatrix() *
                        Affine2::TRS({a->X, a->Y}, a->Rotation, {a->ScaleX, a->ScaleY});
        // The rectangle is centred on the attachment's origin: 40 by 20 gives {-20, -10, 40, 20}.
        context.DrawSprite(cached.sprite, model, {-a->Width * 0.5f, -a->Height * 0.5f, a->Width, a->Height},
                           c);
    }
}

void SkeletonAnimation::HashAnimation(StateHasher& h, Color color) const {
    h.Add(std::string_view(_skeleton->Data().Name));
    _state->HashState(h);
    _skeleton->HashState(h);
    h.Add(color.r);
    h.Add(color.g);
    h.Add(color.b);
    h.Add(color.a);
}

}  // namespace qv
