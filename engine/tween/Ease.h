#pragma once
// Easing curves: map a normalised time 0..1 to a normalised progress (0 at 0, 1 at 1).
namespace qv {

/// The standard easing functions. Tweens that name none use OutQuad.
enum class Ease {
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

}  // namespace qv
