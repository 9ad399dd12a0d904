#pragma once
// A tween of one value reached through a getter and a setter. The callables are stored as they are
// (no std::function), so a lambda that writes a field is called directly on every step.
#include "engine/tween/TweenValue.h"
#include "engine/tween/Tweener.h"

#include <utility>

namespace qv {

/// T is float, int, Vec2, Vec3 or Color; Getter returns T, Setter takes T.
template <class T, class Getter, class Setter>
class ValueTween final : public Tweener {
    static_assert(IS_TWEENABLE<T>, "tweens blend float, int, Vec2, Vec3 or Color");

public:
    ValueTween(Getter getter, Setter setter, T end, float duration)
        : Tweener(duration), _get(std::move(getter)), _set(std::move(setter)), _end(end) {}

    bool SetFrom(const TweenValue& value) override {
        if (Initialized() || !value.Get(_from)) return false;
        _hasFrom = true;
        return true;
    }
    T StartValue() const { return _start; }
    T EndValue() const { return _end; }

protected:
    void Startup() override {
        _start = _hasFrom ? _from : static_cast<T>(_get());
        if (Relative()) _end = TweenAdd(_start, _end);
    }
    void Update(float t) override { _set(TweenLerp(_start, _end, EaseAt(t))); }

private:
    Getter _get;
    Setter _set;
    T _start{}, _end{}, _from{};
    bool _hasFrom = false;
};

}  // namespace qv
