#pragma once
// A skeleton drawn in the world: its slots' attachments as textured quads, sorted like sprites.
#include "engine/render/WorldRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace qv {

/// Skeleton space is the object's local space (1 skeleton unit = 1 world unit at scale 1).
class SkeletonRenderer : public WorldRenderer, public SkeletonAnimation {
public:
    explicit SkeletonRenderer(SkeletonAnimationDef def = {});

    /// Multiplied into every slot's colour.
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }

    void Awake() override;
    void Draw(DrawContext& context) override;
    void HashState(StateHasher& h) const override;

private:
    Color _color;
};

}  // namespace qv
