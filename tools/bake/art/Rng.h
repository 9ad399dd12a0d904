#pragma once

#include <cstdint>

namespace qv::bake {

/// A tiny seeded generator (splitmix64) so every baked picture comes out the same on every run.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : _state(seed) {}

    /// Next raw 64-bit value.
    std::uint64_t Next() {
        std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// Uniform in [lo, hi).
    double Range(double lo, double hi) {
        return lo + (hi - lo) * static_cast<double>(Next() >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t _state;
};

}  // namespace qv::bake
