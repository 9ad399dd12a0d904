#pragma once
// Physics layers and tags of the play field, and which layers touch which.
namespace qv {

namespace Layers {
constexpr int DEFAULT = 0;
constexpr int BALL = 8;     // "Ball": balls; the laser's ray is limited to it
constexpr int COIN = 9;
constexpr int CANON = 10;   // the cannon's trigger
constexpr int BULLET = 11;  // bullets, rockets, beams
constexpr int GROUND = 12;
constexpr int WALL = 13;
constexpr int BOMB = 14;    // boss bombs
constexpr int BOSS = 15;    // boss body and hit zones
constexpr int PREVIEW = 16; // the shop's preview bullets: touch nothing on the field
}  // namespace Layers

namespace Tags {
constexpr const char* BALL = "ball";
constexpr const char* BOMB = "bomb";
constexpr const char* BOSSHIT = "bosshit";
constexpr const char* CANON = "canon";
constexpr const char* GROUND = "ground";
}  // namespace Tags

/// Names the layers and sets the collision matrix of the current engine's physics: balls touch the ground,
/// the walls, the cannon and the weapons but not each other or coins; coins touch the ground, the walls and
/// the cannon; bombs touch the cannon and the ground; the boss's body comes back off the walls.
void SetupPhysicsLayers();

}  // namespace qv
