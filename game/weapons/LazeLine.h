#pragma once
// One laser beam: a two-point line from its hand along its pivot's up direction, ending on the first ball
// within 20 units (or at full length), with the hit marker at its end. Balls crossing the beam's trigger
// take half the cannon's FirePower per entry.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class Canon;
class LineRenderer;

class LazeLine : public BaseController {
public:
    /// Reach of the beam, world units (also the marker's local height when nothing is hit).
    static constexpr float LENGTH = 20.f;
    /// Sweep: pause, out, across, back (seconds) and the swing angle (degrees).
    static constexpr float SWEEP_WAIT = 0.5f;
    static constexpr float SWEEP_OUT = 0.5f;
    static constexpr float SWEEP_ACROSS = 1.f;
    static constexpr float SWEEP_BACK = 0.5f;
    static constexpr float SWEEP_ANGLE = 30.f;
    /// Damage per entry into the beam, in FirePower.
    static constexpr float BEAM_POWER = 0.5f;

    /// The cannon; its FirePower sets the damage (set in the template).
    Ref<qv::Canon> Canon;
    /// Draws the beam (world-space, two points).
    Ref<LineRenderer> Beam;
    /// The hit marker (carries a LaserHit), placed at the beam's end.
    Ref<GameObject> LaserHit;
    /// The beam's origin.
    Ref<GameObject> Hand;

    /// Starts the endless sweep of the beam's pivot (this object's parent): t = −1 left, 1 right.
    void TweenLaze(int t);
    /// Casts the ray, places the marker and draws the beam (what each frame does).
    void Trace();

    /// The running sweep (empty before TweenLaze).
    const TweenHandle& Sweep() const { return _sweep; }

    /// Traces after the hands are placed (the add-on steps first) and the sweep has stepped.
    void LateUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    TweenHandle _sweep;
};

}  // namespace qv
