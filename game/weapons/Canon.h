#pragma once
// The player's piece: a skeletal cannon on two wheels that follows the held pointer along the ground and
// fires volleys of pooled bullets straight up while the pointer is held and the run is being played. A ball
// or a boss bomb touching it loses the run, except while it is immortal after a second chance.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

#include <string>

namespace qv {

class BoxCollider2D;
class CanonPlugin;
class FrameGame;
class PlayController;
class SkeletonRenderer;
class Slot;
struct Prefab;

/// A slot of a skeleton view, held by index so that it never dangles: reads null once the view is gone
/// or its skeleton no longer has that slot.
struct SkeletonSlotRef {
    Ref<SkeletonRenderer> Owner;
    int Index = -1;
    /// The slot, or null.
    Slot* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
};

class Canon : public BaseController {
public:
    /// Seconds of the centring move of a reset.
    static constexpr float RESET_MOVE_TIME = 0.2f;
    /// Wheel turn per world unit of the wheel bone's x, degrees (negative: moving right turns clockwise).
    static constexpr float WHEEL_DEGREES_PER_UNIT = -140.f;
    /// Steering speed with keys or a controller at full deflection, field half-widths per second.
    static constexpr float KEY_SPEED = 2.2f;
    /// Below or at this much immortal time left, a touching ball or bomb loses the run.
    static constexpr float IMMORTAL_GRACE = 0.1f;

    /// The cannon's id: index into the record's CannonStatuses and the play controller's templates.
    int CanonId = 0;
    /// The add-on of this cannon, or null.
    Ref<qv::CanonPlugin> CanonPlugin;
    /// Animation looped while firing / while not firing.
    std::string AnimName = "fire_01";
    std::string IdleName = "idle";
    /// Damage of one bullet; replaced from the record at every reset.
    float FirePower = 1;
    /// Bullets per second asked for; replaced from the record at every reset.
    float FireSpeed = 100;
    /// Bullet velocity, world units per second; bullets use its vertical part.
    Vec2 BulletVelocity{0, 14};
    /// Most volleys per second; above it a volley carries several bullets.
    float MaxSpeed = 40;
    /// The cannon's trigger; its local width bounds the movement.
    Ref<BoxCollider2D> BoxCollider;
    /// The play controller of the scene (found when the cannon is created unless already set).
    Ref<qv::PlayController> PlayController;
    /// Template of one bullet, spawned through the pool (not owned).
    const Prefab* Bullet = nullptr;
    /// The muzzle point where volleys start.
    Ref<Transform> BulletEmiter;
    /// The cannon's skeleton and its animation state.
    Ref<SkeletonRenderer> Skeleton;
    /// Uniform scale of the cannon and of the field objects scaled like it; computed when created.
    float _canonScale = 1;
    /// Slots "laser_l" / "laser_r" (the laser's hands follow their bones) and "Wheel_L" / "Wheel_R".
    SkeletonSlotRef LeftArm;
    SkeletonSlotRef RightArm;
    SkeletonSlotRef LeftWheel;
    SkeletonSlotRef RightWheel;
    /// Remaining immortal time, seconds; counts down every fixed step.
    float TimeImmortal = 0;

    /// Back to the centre (0.2 s), fire values reloaded from the record, idle, add-on hidden.
    void Reset();
    /// Works the scale out again for the field's current width (after the window changed shape between
    /// runs), then Reset().
    void FitToField();
    /// Plays animName looped on track 0; an unknown name clears the tracks instead.
    void SetAnim(const std::string& animName);
    /// Upgrade feedback: a short scale shake and the power-up flash.
    void PowerUp();
    /// Fire control of one fixed step.
    void Shoot();
    /// Follows the held pointer (PLAYING or WAIT) and turns the wheels, for one fixed step.
    void Movement();
    /// Lays out one volley of num bullets side by side, centred on a world point.
    void SpawnBullet(Vec3 position, int num);

    /// The point the cannon moves towards (world; only x is used).
    Vec2 Destination() const { return _destination; }
    /// Follow rate, per second.
    float Speed() const { return _speed; }
    /// Earliest game time of the next volley, seconds.
    float TimeSpawn() const { return _timeSpawn; }
    /// Fire-speed remainder carried from volley to volley.
    float OddSpeed() const { return _oddSpeed; }
    /// True while the cannon is in its firing state.
    bool Shooting() const { return _shoot; }
    /// Half the collider's world width at the cannon's scale: the closest the centre comes to a wall.
    float HalfWidth() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void LeaveFiring();
    void FindSlots();
    /// The play field: the play controller's, else the scene's.
    const qv::FrameGame* Field() const;
    float FieldHorzExtent() const;
    float FieldVertExtent() const;

    Vec2 _destination{};
    float _speed = 30;
    bool _keySteering = false;
    float _templateWidth =
        0;  // world width of the collider as the template made it  // the last move came from keys or a stick
    float _timeSpawn = 0;
    float _oddSpeed = 0;
    bool _shoot = false;
    TweenHandle _powerUpShake;
};

}  // namespace qv
