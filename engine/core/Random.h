#pragma once
// The run's one seeded random source (PCG32): same seed, same draws.
#include <cstdint>

namespace qv {

class StateHasher;

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    /// Uniform integer in [min, max); equal bounds (or max below min) give min.
    int Range(int min, int max);
    /// Uniform float in [min, max], both ends possible.
    float Range(float min, float max);
    /// Uniform float in [0, 1].
    float Value() { return Range(0.f, 1.f); }
    void HashState(StateHasher& h) const;
    uint64_t State() const { return _state; }

private:
    uint64_t _state = 0, _inc = 0;
};

/// Static access to the current engine's random source, as the game calls it.
struct Random {
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Range(double min, double max) { return Range(static_cast<float>(min), static_cast<float>(max)); }
    static float Value();
    static RandomSource& Source();
};

}  // namespace qv
