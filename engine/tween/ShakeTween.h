#pragma once
// A shake: the value jumps around its start value and settles back on it exactly.
#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

#include <functional>
#include <vector>

namespace qv {

/// What a shake does; copied by the shake.
struct ShakeDef {
    float duration = 0.5f;
    /// Largest offset per axis (the shake moves in the xy plane; z is left alone).
    Vec3 strength{1, 1, 0};
    /// Direction changes per second (at least two over the whole shake).
    int vibrato = 10;
    /// Each new direction lies within this many degrees (0..180) of the opposite of the last one.
    float randomness = 90;
    /// The offset shrinks linearly to nothing over the shake; otherwise full strength to the last leg.
    bool fadeOut = true;
};

/// Offsets are drawn from the run's seeded random source when the shake starts (after its delay).
/// The ease shapes each move between two offsets (OutQuad unless set).
class ShakeTween final : public Tweener {
public:
    ShakeTween(std::function<Vec3()> getter, std::function<void(Vec3)> setter, const ShakeDef& def);

    Vec3 StartValue() const { return _start; }

protected:
    void Startup() override;
    void Update(float t) override;

private:
    std::function<Vec3()> _get;
    std::function<void(Vec3)> _set;
    ShakeDef _def;
    Vec3 _start{};
    std::vector<Vec3> _points;  // offset at the end of each move; the last is zero
};

}  // namespace qv
