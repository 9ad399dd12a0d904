#pragma once
// What the world view (SkeletonRenderer) and the UI view (SkeletonGraphic) of a skeleton share: the
// skeleton instance, its animation state, the per-frame advance and drawing the slots as quads.
#include "engine/core/Component.h"
#include "engine/render/DrawContext.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <memory>
#include <string>
#include <vector>

namespace qv {

class SkeletonSystem;
class StateHasher;

/// How a skeleton view starts; copied by the component.
struct SkeletonAnimationDef {
    /// Name under Skeletons/ (case ignored); empty gives an empty skeleton.
    std::string SkeletonName;
    /// Played on track 0 from the start; empty or unknown: the setup pose.
    std::string StartingAnimation;
    bool Loop = true;
    /// Speed of the animation state.
    float TimeScale = 1;
    /// Colour of the view, multiplied into every slot's colour.
    Color Tint = Color::White();
    /// Draw order among world renderers (world view only).
    int SortingOrder = 0;
};

/// A mix-in of the two skeleton components (not a component itself). The SkeletonSystem advances it by
/// Time::deltaTime() once per frame, after the routines, while its component is active and enabled.
class SkeletonAnimation {
public:
    SkeletonAnimation(const SkeletonAnimation&) = delete;
    SkeletonAnimation& operator=(const SkeletonAnimation&) = delete;

    /// The posed instance; bone world values go through the component's transform.
    Skeleton& GetSkeleton();
    AnimationState& GetAnimationState() { return *_state; }
    const std::string& SkeletonName() const { return _def.SkeletonName; }

    /// Replaces the skeleton with the named one (fresh instance, tracks cleared, starting animation again).
    void SetSkeleton(const std::string& name);
    /// Same with data built elsewhere (null: empty skeleton).
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    /// Advances the state by dt seconds and poses the skeleton (what the system calls each frame).
    void Advance(float dt);
    /// Poses the skeleton from the state as it is now (after SetAnimation or ClearTracks).
    void RefreshPose();

    /// The component this view belongs to.
    Component& Owner() const { return *_owner; }

protected:
    SkeletonAnimation(Component& owner, SkeletonAnimationDef def);
    ~SkeletonAnimation();

    /// Skeleton units per unit of the owner's transform space (1 in the world, canvas units in the UI).
    virtual float UnitScale() const { return 1; }
    /// Draws every slot's attachment in draw order; skeletonToSpace maps skeleton units to the context's
    /// space.
    void DrawSlots(DrawContext& context, const Affine2& skeletonToSpace, Color tint);
    /// Adds the skeleton, its tracks and pose, and the view's colour to a state hash.
    void HashAnimation(StateHasher& h, Color color) const;

private:
    void Build(std::shared_ptr<const SkeletonData> data);
    Component* _owner;
    SkeletonSystem* _system;  // of the engine the view was made in
    SkeletonAnimationDef _def;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    struct SpriteFor {
        const AttachmentData* attachment = nullptr;
        const Sprite* sprite = nullptr;
    };
    std::vector<SpriteFor> _sprites;  // per slot, the sprite of the attachment last drawn
};

}  // namespace qv
