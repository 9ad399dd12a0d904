#pragma once
// Templates of the play field's objects: "Prefabs/Components/Ball", "Prefabs/Components/Coin" and
// "Prefabs/Effect/TextCoin", and the tuning values they are built with.

namespace qv {

/// Tuning of the ball, coin and field templates (world units, kilograms, seconds).
struct FieldTuning {
    /// Collider radius of the ball template before scaling (its scale sets the world radius).
    static constexpr float BALL_RADIUS = 0.5f;
    /// Mass of every ball whatever its size, so the fixed bounce kick gives each size its own rise (the kicks
    /// grow with size): about 3.7 units for the smallest and 6.1 for the biggest, whose top then stays
    /// below the HUD strip.
    static constexpr float BALL_MASS = 1.25f;
    static constexpr float BALL_BOUNCINESS = 0.0f;
    static constexpr float BALL_FRICTION = 0.0f;
    /// Collider radius of the coin template before scaling.
    static constexpr float COIN_RADIUS = 0.5f;
    static constexpr float COIN_MASS = 1.0f;
    static constexpr float COIN_BOUNCINESS = 0.35f;
    static constexpr float COIN_FRICTION = 0.8f;
    static constexpr float COIN_DRAG = 0.3f;
    /// Height of the ground's box: from its top face down to the screen's bottom edge.
    static constexpr float GROUND_HEIGHT = 1.6f;
    /// World y of the ground's top face (the cannon stands on it): the ground line of the backdrops, whose
    /// lowest 160 px are the ground strip.
    static constexpr float GROUND_TOP = -4.8f;
    /// Width of each side wall's box.
    static constexpr float WALL_WIDTH = 1.0f;
    /// Walls are elastic: a ball keeps its sideways speed, turned around.
    static constexpr float WALL_BOUNCINESS = 1.0f;
    /// Ground friction; balls have none (they slide on at their speed), coins rub to a stop.
    static constexpr float GROUND_FRICTION = 0.4f;
};

/// Registers the ball, coin and floating coin text templates with the current engine.
void RegisterBallTemplates();

}  // namespace qv
