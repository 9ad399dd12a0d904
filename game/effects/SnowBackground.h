#pragma once
// The endless snowfall of the winter backdrops: 50 UI flakes fall from the top edge of a snow area to its
// bottom edge, each at its own steady speed, size and transparency, and a flake that lands is replaced
// at once by a new one at the top. Flakes come from the object pool, so the fall creates nothing.
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "game/app/BaseController.h"

namespace qv {

class RectTransform;

class SnowBackground : public BaseController {
public:
    /// Flakes falling at all times.
    static constexpr int SNOW_COUNT = 50;
    /// A flake's scale, opacity and speed (area units per second, whole numbers, upper bound excluded).
    static constexpr float SCALE_MIN = 0.2f, SCALE_MAX = 1.f;
    static constexpr float ALPHA_MIN = 0.5f, ALPHA_MAX = 1.f;
    static constexpr int SPEED_MIN = 100, SPEED_MAX_EXCLUSIVE = 150;

    /// The flake template: a UI image; every flake is a pooled copy of it (not owned). Set by the template.
    const Prefab* ImageSnow = nullptr;
    /// The snow area: flakes fall from its top edge to its bottom edge, spread over its width, and live
    /// under it. Set by the template.
    Ref<RectTransform> Area;

    /// Starts one flake at height posY of the area's local space; when it reaches the bottom edge it goes
    /// back to the pool and a new one starts at the top edge.
    void CreateSnow(float posY);
    /// Once the area is laid out (end of the first frame): 50 flakes at random heights.
    Routine StartSnow();

    /// Readies 50 flakes in the pool and starts the snowfall.
    void Awake() override;
};

}  // namespace qv
