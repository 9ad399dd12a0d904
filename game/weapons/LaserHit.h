#pragma once
// The flickering marker at a laser beam's end: a ball entering it takes twice the cannon's FirePower at
// once; balls and boss hit zones staying in it take that much again every 0.4 s (one target per period).
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"
#include "game/app/BaseController.h"

namespace qv {

class Canon;
class SpriteRenderer;

class LaserHit : public BaseController {
public:
    /// Damage of an entry or a staying period, in FirePower.
    static constexpr float HIT_POWER = 2.f;
    /// Seconds between two staying hits.
    static constexpr float STAY_PERIOD = 0.4f;
    /// Half period of the flicker, seconds.
    static constexpr float FLICKER_TIME = 0.1f;

    /// The marker's flickering sprite (set in the template).
    Ref<SpriteRenderer> Picture;
    /// The cannon; its FirePower sets the damage (set in the template).
    Ref<qv::Canon> Canon;

    /// Seconds since the marker last dealt a staying hit (grows only while active).
    float TimeStay() const { return _timeStay; }

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;

private:
    float _timeStay = 0;
    TweenHandle _flicker;
};

}  // namespace qv
