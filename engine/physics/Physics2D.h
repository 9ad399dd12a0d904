#pragma once
// Static access to the current engine's physics: gravity, layers, the collision matrix and ray casts.
#include "engine/core/Math.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

namespace qv {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

/// Result of a ray cast; converts to false when nothing was hit.
struct RaycastHit2D {
    Collider2D* Collider = nullptr;
    Rigidbody2D* Rigidbody = nullptr;  ///< null for a static collider
    Vec2 Point;                        ///< world point where the ray enters the shape
    Vec2 Normal;                       ///< surface normal there, unit length
    float Distance = 0;                ///< from the ray's origin, units
    float Fraction = 0;                ///< Distance divided by the cast's length

    explicit operator bool() const { return Collider != nullptr; }
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

/// Every call works on the current engine's PhysicsSystem (created on first use).
class Physics2D {
public:
    static constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    static constexpr int IGNORE_RAYCAST_LAYER = 2;
    /// Every layer but "Ignore Raycast".
    static constexpr uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << IGNORE_RAYCAST_LAYER);

    /// World gravity, units/s² (default (0, −9.81)).
    static Vec2 Gravity();
    static void SetGravity(Vec2 gravity);

    /// Index 0..31 of a named layer, or −1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of a layer index, empty when unnamed or out of range.
    static std::string LayerToName(int layer);
    /// Names a layer (0..31); an empty name removes it. Out-of-range indices are ignored.
    static void SetLayerName(int layer, std::string name);
    /// Bit mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    /// Stops (or restores) contacts between two layers, both ways; existing contacts end at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Closest solid (non-trigger) collider on a layer in layerMask along the ray; a ray starting inside a
    /// shape does not hit that shape. Direction need not be unit length.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = DEFAULT_RAYCAST_LAYERS);

    /// Pushes transforms moved by code into their bodies and applies pending changes now.
    static void SyncTransforms();
};

}  // namespace qv
