/*
 * Advances a 64-bit state by a multiply and an add, and scrambles the old state into the 32-bit
 * draw behind both kinds of range. Each draw moves the state on, so the order and number of calls
 * shape all later results.
 */
#include "engine/core/Random.h"

#include "engine/core/Engine.h"
#include "engine/core/StateHasher.h"

namespace qv {

void RandomSource::Seed(uint64_t seed) {
    _state = 0;
    // Setting the low bit keeps the increment odd, which the generator needs for its full period.
    _inc = (seed << 1u) | 1u;
    NextU32();
    _state += 0x853c49e6748fea9bULL ^ seed;
    NextU32();
}

uint32_t RandomSource::NextU32() {
    uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _inc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32 into 0 when rot is 0; shifting by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps the draw uniform for spans that do not divide 2^32.
    uint32_t limit = static_cast<uint32_t>(-span) % span;
    uint32_t r;
    // For a span of 3, limit is 1, so only a draw of 0 is repeated.
    do { r = NextU32(); } while (r < limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

float RandomSource::Range(float min, float max) {
    // 24 random bits over [0, 2^24 - 1] keep both ends reachable and exact in float.
    float t = static_cast<float>(NextU32() >> 8) / 16777215.0f;
    float v = min + (max - min) * t;
    // Rounding can push v just past an end, hence the clamp.
    if (min <= max) { if (v > max) v = max; if (v < min) v = min; }
    return v;
}

void RandomSource::HashState(StateHasher& h) const {
    // State and increment together determine every later draw.
    h.Add(_state);
    h.Add(_inc);
}

RandomSource& Random::Source() { return Engine::Current().Rng(); }
int Random::Range(int min, int max) { return Source().Range(min, max); }
float Random::Range(float min, float max) { return Source().Range(min, max); }
float Random::Value() { return Source().Value(); }

}  // namespace qv
