#pragma once
// Templates of the play field's objects: "Prefabs/Components/Ball", "Prefabs/Components/Coin" and
// "Prefabs/Effect/TextCoin", and the tuning values they are built with.

namespace qv {

/// Tuning of the ball, coin and field templates (world units, kilograms, seconds).
struct FieldTuning {
    /// Collider radius of the ball template before scaling (its scale sets the world radius).
    static constexpr float BALL_RADIUS = 0.5f;
    /// Mass of every ball whatever its size, so that the fixed bounce kick lifts all sizes alike in speed.
    static constexpr float BALL_MASS = 1.0f;
    static constexpr float BALL_BOUNCINESS = 0.0f;
    static constexpr float BALL_FRICTION = 0.0f;
    /// Collider radius of the coin template before scaling.
    static constexpr float COIN_RADIUS = 0.5f;
    static constexpr float COIN_MASS = 1.0f;
    static constexpr float COIN_BOUNCINESS = 0.35f;
    static constexpr float COIN_FRICTION = 0.8f;
    static constexpr float COIN_DRAG = 0.3f;
    /// Height of the ground's box and of the strip of the screen below its top face.
    static constexpr float GROUND_HEIGHT = 1.0f;
    /// World y of the ground's top face (the cannon stands on it).
    static constexpr float GROUND_TOP = -4.6f;
    /// Width of each side wall's box.
    static constexpr float WALL_WIDTH = 1.0f;
};

/// Registers the ball, coin and floating coin text templates with the current engine.
void RegisterBallTemplates();

}  // namespace qv
