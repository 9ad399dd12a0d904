/*
 * Startup reads the start value once and draws a row of random offsets around it; Update then
 * walks that row in equal slices of the duration, writing start plus offset through the setter.
 */
#include "engine/tween/ShakeTween.h"

#include "engine/core/Random.h"
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <cmath>

namespace qv {

ShakeTween::ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const ShakeDef& def)
    : Tweener(def.duration), _get(std::move(getter)), _set(std::move(setter)), _def(def) {}

void ShakeTween::Startup() {
    _start = _get();
    int moves = std::max(2, static_cast<int>(static_cast<float>(_def.vibrato) * _duration));
    float randomness = std::clamp(_def.randomness, 0.f, 180.f);
    _points.assign(static_cast<size_t>(moves), Vec3{});
    float angle = Random::Range(0.f, 360.f);
    // The last point keeps its zero, which brings the value home. With fadeOut and 5 moves the
    // scales are 1, 0.75, 0.5 and 0.25.
    for (int i = 0; i < moves - 1; ++i) {
        if (i > 0) angle += 180.f + Random::Range(-randomness, randomness);
        float scale = _def.fadeOut ? static_cast<float>(moves - 1 - i) / static_cast<float>(moves - 1) : 1.f;
        float rad = angle * kDeg2Rad;
        _points[static_cast<size_t>(i)] = {std::cos(rad) * _def.strength.x * scale,
                                           std::sin(rad) * _def.strength.y * scale, 0};
    }
}

void ShakeTween::Update(float t) {
    const int moves = static_cast<int>(_points.size());
    float along = t * static_cast<float>(moves);
    // At t = 1 `along` equals the number of moves, one past the last index, so the clamp picks the
    // last move with `local` at 1.
    int move = std::min(static_cast<int>(along), moves - 1);
    float local = std::min(along - static_cast<float>(move), 1.f);
    Vec3 from = move == 0 ? Vec3{} : _points[static_cast<size_t>(move - 1)];
    Vec3 offset = TweenLerp(from, _points[static_cast<size_t>(move)], EaseAt(local));
    _set(_start + offset);
}

}  // namespace qv
