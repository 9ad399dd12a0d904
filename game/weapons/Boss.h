#pragma once
// Base of the bosses: the hit points the play field sets when it brings a boss in, its attack and ball
// timers' intervals, and the hooks the boss kinds fill (moving after the landing). The field reaches the
// boss only through what is declared here.
#include "game/app/BaseController.h"

namespace qv {

class BossHit;
class FrameGame;

class Boss : public BaseController {
public:
    /// Attack interval, seconds (the play field sets it per level).
    float TimeFire = 1;
    /// Ball-drop interval, seconds (the play field sets it per level).
    float TimeSpawnBall = 3.5f;
    /// The boss's hit zone (template).
    Ref<qv::BossHit> BossHit;
    /// Full hit points.
    int OrigilHearth = 1;
    /// Hit points left, never below 0.
    float Hearth = 1;

    /// Sets the hit points left and reports the damage taken to the HUD as a percent of OrigilHearth
    /// (unclamped); at 0 or below the boss is dead and the field ends the level.
    virtual void SetHearth(float hearth);
    /// A weapon hit of `power` hit points (bullets, rockets, laser): ignored unless the status is PLAYING;
    /// otherwise the hit points drop, the hit sound plays and the hit zone bleeds.
    void Bleed(float power);
    /// Starts the boss's own motion once it has landed; the base boss stays where it landed.
    virtual void StartMove() {}

    /// The play field the boss was parented to, or null.
    FrameGame* Field() const;

protected:
    /// Called once when the hit points first reach 0, before the field ends the level.
    virtual void OnDeath() {}

private:
    bool _dead = false;
};

}  // namespace qv
