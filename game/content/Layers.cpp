/*
 * Names the game's layers and sets which of them collide. One table drives both the naming and the
 * reset, so a layer missing from it keeps whatever collision settings the engine already has.
 */
#include "game/content/Layers.h"

#include "engine/physics/Physics2D.h"

#include <initializer_list>
#include <utility>

namespace qv {

void SetupPhysicsLayers() {
    static constexpr std::pair<int, const char*> NAMES[] = {
        {Layers::BALL, "Ball"},     {Layers::COIN, "Coin"},     {Layers::CANON, "Canon"},
        {Layers::BULLET, "Bullet"}, {Layers::GROUND, "Ground"}, {Layers::WALL, "Wall"},
        {Layers::BOMB, "Bomb"},     {Layers::BOSS, "Boss"},     {Layers::PREVIEW, "Preview"},
    };
    for (auto& [layer, name] : NAMES) Physics2D::SetLayerName(layer, name);

    // The game's layers start apart from one another; then each pair that must meet is joined.
    for (auto& [a, nameA] : NAMES) {
        (void)nameA;
        // The inner loop runs over the same table, so a layer is parted from itself too: two balls
        // pass through each other.
        for (auto& [b, nameB] : NAMES) {
            (void)nameB;
            Physics2D::IgnoreLayerCollision(a, b, true);
        }
    }
    const std::initializer_list<std::pair<int, int>> touching = {
        {Layers::BALL, Layers::GROUND}, {Layers::BALL, Layers::WALL},   {Layers::BALL, Layers::CANON},
        {Layers::BALL, Layers::BULLET}, {Layers::COIN, Layers::GROUND}, {Layers::COIN, Layers::WALL},
        {Layers::COIN, Layers::CANON},  {Layers::BOMB, Layers::CANON},  {Layers::BOMB, Layers::GROUND},
        {Layers::BOSS, Layers::BULLET}, {Layers::BOSS, Layers::GROUND}, {Layers::BOSS, Layers::WALL},
        {Layers::PREVIEW, Layers::PREVIEW},
    };
    // Must follow the reset above, which would otherwise wipe these pairs. A pair not listed stays
    // apart.
    for (auto& [a, b] : touching) Physics2D::IgnoreLayerCollision(a, b, false);
}

}  // namespace qv
