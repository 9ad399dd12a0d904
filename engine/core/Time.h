#pragma once
// Static access to the current engine's clock, as the game reads it.
namespace qv {

struct Time {
    /// Scaled seconds since start: the fixed-step time inside a fixed step, the frame time elsewhere.
    static float time();
    /// Length of the current fixed step inside FixedUpdate, of the current frame elsewhere (seconds, scaled).
    static float deltaTime();
    static float fixedDeltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    /// Frames started since the engine was created (the first frame is 1).
    static long frameCount();
    static bool inFixedStep();
};

}  // namespace qv
