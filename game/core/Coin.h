#pragma once
// A coin dropped where the smallest ball dies (or by the boss): springs out, falls, rests on the ground
// until the cannon touches it, then its value goes into the saved balance and the run's coin count.
#include "engine/core/Math.h"
#include "game/app/BaseController.h"

#include <array>
#include <string>

namespace qv {

class SpriteRenderer;
class CircleCollider2D;
class Rigidbody2D;
class FrameGame;

class Coin : public BaseController {
public:
    /// The coin picture (template).
    Ref<SpriteRenderer> Picture;
    /// Collider (template); its radius is in template units.
    Ref<CircleCollider2D> CircleCollider;
    /// Dynamic body (template).
    Ref<Rigidbody2D> Body;

    /// Puts the coin at `position` (world) with world radius `size`, gives it a random push and a random
    /// picture; `value` coins are credited when it is collected.
    void InitCoin(int value, Vec3 position, float size, FrameGame* frameGame);
    /// Coins credited when collected.
    int Value() const { return _coinValue; }
    /// World radius.
    float WorldSize() const { return _size; }
    /// True once credited (the object is being destroyed).
    bool Collected() const { return _collected; }

    /// Collection by the cannon's trigger (tag "canon"), whatever the status; once only.
    void OnTriggerEnter2D(Collider2D* other) override;

private:
    void Collect();

    int _coinValue = 1;
    float _size = 0.2f;
    Ref<FrameGame> _frameGame;
    std::array<std::string, 4> _sprite = {"coin1", "coin2", "coin3", "coin4"};
    bool _collected = false;
};

}  // namespace qv
