#pragma once
// One bouncing target: hit points shown as a number on its face, a colour by how many are left, a fixed
// upward kick at each bounce by size, and a split through the field when it reaches zero.
#include "engine/core/Engine.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <string>

namespace qv {

class SpriteRenderer;
class TextRenderer;
class Rigidbody2D;
class CircleCollider2D;
class FrameGame;

class Ball : public Behaviour {
public:
    /// Eye picture drawn on the ball (template); never changed by code.
    Ref<SpriteRenderer> Eye;
    /// Size class 0..3 (3 is the largest).
    int Size = 0;
    /// Hit points left.
    float Hearth = 0;
    /// Hit points the ball was created with (at least 1); split children are computed from it.
    int OrigilHearth = 1;
    /// Body picture (template).
    Ref<SpriteRenderer> Picture;
    /// The number on the ball (template).
    Ref<TextRenderer> Label;
    /// Index of the level entry that released the ball (information only).
    int IndexBall = 0;
    /// Physics body and collider (template); the collider radius is in template units.
    Ref<Rigidbody2D> Body;
    Ref<CircleCollider2D> CircleCollider;

    /// Sets up a ball in place (split children and boss balls): field, picture, size and hit points.
    void InitBall(FrameGame* frameGame, int size, int hearth);
    /// Sets up a ball that slides in from a side wall at `position` (world) towards targetX, then is
    /// released with a sideways push.
    void InitBall(FrameGame* frameGame, Vec2 position, bool isLeft, float targetX, int size, int hearth);
    /// Size class and the matching local scale.
    void SetSize(int size);
    /// Hit points, number, colour and hit pulse; at 0 or below the field splits the ball at once.
    void SetHearth(float hearth);
    /// A weapon hit of `power` hit points; ignored unless the status is PLAYING.
    void Bleed(float power);
    /// Makes the ball solid, falling and spinning.
    void StartRig();
    /// The centre lies strictly within the field widened by the ball's radius; weapons hurt only then.
    bool OnFrameGame() const;
    /// Freezes the ball (kinematic trigger, no gravity, still) and its tweens.
    void Pause();
    /// Releases a paused ball with its saved velocity, gravity and trigger flag; the spin stays rewound.
    void Resume();
    /// Fades the ball out over 0.3 s, then destroys it (the caller empties the field's list).
    void DestroyBall();
    /// Stores the field.
    void SetFrameGame(FrameGame* frameGame);
    FrameGame* GetFrameGame() const;

    /// Upward kick of a bounce for a size class.
    float YForce(int size) const { return _yForce[static_cast<size_t>(size & 3)]; }
    /// Local scale set by SetSize (the hit pulse returns to it).
    Vec2 BallScale() const { return _scale; }
    /// World radius (collider radius × scale).
    float WorldRadius() const;
    /// True while a hit pulse is running.
    bool Pulsing() const;
    /// Colour index 0..8 of GameColor::GAME_COLOR for `hearth` hit points.
    static int ColorIndex(float hearth);
    /// Local scale of the number for `hearth` hit points: 0.2, 0.14 from 1000, 0.12 from 10000.
    static float NumberScale(float hearth);
    /// The number shown for `hearth` hit points: the smallest whole number not below it, as a float.
    static std::string NumberText(float hearth);

    void Awake() override;
    void Update() override;
    /// Keeps the number upright and under the ball's centre while the ball's pictures spin, so "6" and
    /// "9" never read alike.
    void LateUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnDestroy() override;

private:
    /// Gravity scale the body gets when released.
    float _gravity = 0.7f;
    /// World radius of sizes 0..3 as a fraction of the field's HorzExtent.
    std::array<float, 4> _ballSize = {0.14f, 0.2f, 0.3f, 0.44f};
    /// Upward force of the bounce kick by size, applied over one fixed step.
    std::array<float, 4> _yForce = {456.5f, 498.f, 539.5f, 581.f};
    Ref<FrameGame> _frameGame;
    Vec3 _labelOffset{};  // the number's place under the centre, as the template put it
    bool _labelPlaced = false;
    /// The entry slide.
    TweenHandle _moveTween;
    /// The endless spin.
    TweenHandle _tween;
    Vec2 _scale{};
    /// The hit pulse.
    SequenceHandle _tweenScale;
    Vec3 _savedVelocity{};
    bool _saveTrigger = false;
    float _saveGravity = 0;
    bool _paused = false;
};

}  // namespace qv
