#pragma once
// Base of the bosses: a big skeletal monster hanging over the play field. On its own timers it plays an
// attack and drops balls of its own; it takes weapon damage through its hit zone, spills coins at half
// health, and at zero dies in a timed sequence while the play field ends the level. The play field creates
// it, sets its hit points and timers, drops it in and tells it when it has landed.
#include "engine/core/Routine.h"
#include "game/app/BaseController.h"

#include <string>

namespace qv {

class BossHit;
class FrameGame;
class PlayController;
class Rigidbody2D;
class SkeletonRenderer;

class Boss : public BaseController {
public:
    /// Balls dropped while the field holds more than this many are skipped.
    static constexpr int MAX_FIELD_BALLS = 6;
    /// Seconds from the killing blow to the fall, and from the fall to the boss's removal.
    static constexpr float DIE_FALL_DELAY = 1.9f;
    static constexpr float DIE_FALL_TIME = 0.5f;
    static constexpr float DIE_REMOVE_DELAY = 1.8f;
    /// Height above the cannon the dead boss falls to, world units.
    static constexpr float DIE_FALL_ABOVE_CANON = 1.5f;

    /// Where dropped balls appear (template).
    Ref<Transform> BallPosition;
    /// Animations (template): looped between attacks, once per attack, unused on hits, once at death.
    std::string IdleName = "idle";
    std::string FireName = "fire";
    std::string HitName = "hit";
    std::string DieName = "die";
    /// Attack interval, seconds (the play field sets it per level).
    float TimeFire = 1;
    /// Ball-drop interval, seconds (the play field sets it per level).
    float TimeSpawnBall = 3.5f;
    /// The boss's physics body (template).
    Ref<Rigidbody2D> Body;
    /// The boss's hit zone (template).
    Ref<qv::BossHit> BossHit;
    /// The boss's skeleton and its animation state (template).
    Ref<SkeletonRenderer> Skeleton;
    /// Full hit points.
    int OrigilHearth = 1;
    /// Hit points left, never below 0.
    float Hearth = 1;

    /// Creation: the half-health coin shower is still to come.
    void Start() override;
    /// The attack and ball timers; they run only while the status is PLAYING and keep their count otherwise.
    void Update() override;

    /// Starts one attack: the fire animation once, then idle again if still PLAYING.
    virtual void Fire();
    /// Visual reaction to a hit; none for the base boss.
    virtual void HitEffect() {}
    /// Starts the boss's own motion once it has landed; the base boss stays where it landed.
    virtual void StartMove() {}
    /// Nothing to reset: a boss lives for one fight.
    virtual void Reset() {}

    /// A weapon hit of `power` hit points (bullets, rockets, laser): ignored unless the status is PLAYING;
    /// otherwise the hit points drop, the hit zone bleeds, damage numbers show in packets of at least a
    /// hundredth of OrigilHearth, and the first drop below half health spills 10 to 14 coins.
    void Bleed(float power);
    /// Sets the hit points left and reports the damage taken to the HUD as a percent of OrigilHearth
    /// (unclamped); the first time they reach 0 the boss dies (20 to 24 coins, the fall, removal 3.7 s
    /// later) and the field ends the level.
    virtual void SetHearth(float hearth);
    /// OrigilHearth = hearth truncated, then SetHearth(hearth).
    void SetOrigilHearth(float hearth);
    /// Drops one ball from BallPosition through the field unless the field holds more than 6 balls.
    void SpawnBall();

    /// Upper bound of a dropped ball's hit points for a level index, the saved upgrades and loss count
    /// (the lower bound is the level index + 1).
    static float SpawnBallTop(int currentLevel, int fireSpeed, float firePower, int numLose);

    /// The play field the boss was parented to, else the play controller's; null without either.
    FrameGame* Field() const;
    /// The play controller (the field's, else the scene's), or null.
    qv::PlayController* Controller() const;
    /// Seconds since the last attack / the last dropped ball.
    float TimeSinceFire() const { return _time; }
    float TimeSinceSpawnBall() const { return _timeSpawnBall; }
    /// Damage taken since the last damage number.
    float DamageHurt() const { return _damageHurt; }
    /// The half-health coin shower has happened.
    bool CoinShowerDone() const { return _spwanCoin; }
    /// The hit points have reached 0 (the death sequence runs or has run).
    bool Dead() const { return _dead; }

protected:
    /// Plays an animation on track 0; an unknown name leaves the track as it is. False when nothing played.
    bool PlayAnimation(const std::string& name, bool loop);
    /// True while the play controller exists and the status is PLAYING.
    bool Playing() const;
    /// Routine ids still running (0: none) so that death can end a pending attack.
    uint64_t _fireRoutine = 0;

private:
    Routine IeFire();
    Routine IeDie();
    /// Drops coins around the boss while the count is below a bound drawn anew from [min, maxExcl) before
    /// each coin.
    void DropCoins(int min, int maxExcl);

    float _time = 0;
    float _timeSpawnBall = 0;
    float _damageHurt = 0;
    bool _spwanCoin = false;
    bool _dead = false;
};

}  // namespace qv
