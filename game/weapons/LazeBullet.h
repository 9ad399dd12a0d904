#pragma once
// The laser add-on: two beams from the cannon's hands that sweep sideways like searchlights, mirrored,
// while the cannon fires. The hands follow the bones of the cannon's "laser_l" / "laser_r" slots.
#include "engine/core/Engine.h"
#include "game/weapons/CanonPlugin.h"

namespace qv {

class Canon;
class LazeLine;
class SpriteRenderer;

class LazeBullet : public CanonPlugin {
public:
    /// The cannon that carries the add-on (set in the template).
    Ref<qv::Canon> Canon;
    /// The left and right beams (set in the template).
    Ref<LazeLine> LeftLaze;
    Ref<LazeLine> RightLaze;
    /// The hand sprites; their objects follow the cannon's LeftArm / RightArm bones.
    Ref<SpriteRenderer> HandLeft;
    Ref<SpriteRenderer> HandRight;

    /// Puts the hands on the arm bones now (the add-on's transform stands for the skeleton's).
    void PlaceHands();

    /// Starts the endless sweeps, once, at the first activation.
    void Awake() override;
    /// After the skeleton and the sweeps have stepped, so the hands and beams draw where the arms are.
    void LateUpdate() override;
};

}  // namespace qv
