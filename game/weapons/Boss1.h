#pragma once
// The boss kind with a glowing eye and bombs: it drifts between the walls once it has landed, its eye
// flashes under hits, and each attack also drops a bomb that explodes on the ground and loses the run on
// the cannon.
#include "engine/tween/TweenHandle.h"
#include "game/weapons/Boss.h"
#include "game/weapons/Canon.h"

namespace qv {

class SpriteRenderer;
struct Prefab;

class Boss1 : public Boss {
public:
    /// Name of the eye slot the glow follows.
    static constexpr const char* EYE_SLOT = "m2_eye";
    /// Sideways push given once on landing (to the right), the body's template decides the speed.
    static constexpr float MOVE_FORCE = 130.f;
    /// Random wait between the attack and its bomb, seconds.
    static constexpr float BOMB_DELAY_MIN = 0.3f;
    static constexpr float BOMB_DELAY_MAX = 0.7f;
    /// Seconds a new bomb takes to grow to full size.
    static constexpr float BOMB_GROW_TIME = 0.3f;
    /// Seconds of each half of the eye's flash.
    static constexpr float EYE_FLASH_TIME = 0.1f;

    /// Template of the bomb, spawned through the pool (not owned).
    const Prefab* BoomBossPrefab = nullptr;
    /// Where bombs appear (template).
    Ref<Transform> BombEmitter;
    /// Glow laid over the eye; transparent except right after hits (template).
    Ref<SpriteRenderer> EyeGlow;

    /// Creation: finds the eye slot.
    void Start() override;
    /// The base timers.
    void Update() override;
    /// The glow follows the eye's bone through every animation (after the skeleton has posed this frame).
    void LateUpdate() override;
    /// The base attack and, 0.3 to 0.7 s later, a bomb.
    void Fire() override;
    /// Pushes the body to the right; the walls send it back and forth.
    void StartMove() override;
    /// Lights the eye for 0.1 s and lets it fade out over 0.1 s; a new hit restarts the flash.
    void HitEffect() override;

    /// The eye slot found at creation (null before, or when the skeleton has none).
    Slot* EyeSlot() const { return _slotEye.Get(); }

private:
    Routine IeBomb();
    void FollowEye();

    SkeletonSlotRef _slotEye;
    TweenHandle _tween;
    uint64_t _bombRoutine = 0;
};

}  // namespace qv
