#pragma once
// Easing curves: map a normalised time 0..1 to a normalised progress (0 at 0, 1 at 1).
#include <cstdint>

namespace qv {

/// The standard easing functions. Tweens that name none use OutQuad.
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InQuart,
    OutQuart,
    InBack,
    OutBack,
    OutBounce,
};

/// The overshoot the Back eases use unless a tween sets its own (about 10 % past the end).
constexpr float DEFAULT_OVERSHOOT = 1.70158f;

/// Progress of `ease` at normalised time t; t is clamped to 0..1 and the ends are exact (0 and 1).
/// `overshoot` only affects InBack and OutBack.
float EvaluateEase(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

inline float EvaluateEase(Ease ease, float t, float overshoot) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2 * t * t;
            float u = 2 - 2 * t;
            return 1 - u * u * 0.5f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InBack:
            return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((overshoot + 1) * u + overshoot);
        }
        case Ease::OutBounce: {
            constexpr float N = 7.5625f, D = 2.75f;
            if (t < 1 / D) return N * t * t;
            if (t < 2 / D) {
                t -= 1.5f / D;
                return N * t * t + 0.75f;
            }
            if (t < 2.5f / D) {
                t -= 2.25f / D;
                return N * t * t + 0.9375f;
            }
            t -= 2.625f / D;
            return N * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace qv
