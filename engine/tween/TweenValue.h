#pragma once
// The kinds of value a tween can animate, how they blend, and a small box that carries an explicit
// start value (`From`) through the type-free handle.
#include "engine/core/Math.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace qv {

/// True for the value types tweens blend: float, int, Vec2, Vec3, Color.
template <class T>
inline constexpr bool IS_TWEENABLE =
    std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
    std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;

/// Blend from a to b at progress t (may leave 0..1 for overshooting eases). Exactly b at t == 1, so a
/// finished tween lands on its end value bit for bit. Integers round to the nearest (halves to even).
inline float TweenLerp(float a, float b, float t) { return t == 1 ? b : a + (b - a) * t; }
inline int TweenLerp(int a, int b, float t) {
    if (t == 1) return b;
    double v = a + (static_cast<double>(b) - a) * t;
    return static_cast<int>(std::nearbyint(v));
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) { return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t)}; }
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
    return {TweenLerp(a.x, b.x, t), TweenLerp(a.y, b.y, t), TweenLerp(a.z, b.z, t)};
}
inline Color TweenLerp(Color a, Color b, float t) {
    return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t), TweenLerp(a.a, b.a, t)};
}

/// Sum used by relative tweens (end = start + by).
inline float TweenAdd(float a, float b) { return a + b; }
inline int TweenAdd(int a, int b) { return a + b; }
inline Vec2 TweenAdd(Vec2 a, Vec2 b) { return a + b; }
inline Vec3 TweenAdd(Vec3 a, Vec3 b) { return a + b; }
inline Color TweenAdd(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

/// A start value of any tweenable type. A tween takes it if it converts to the tween's own type:
/// int and float into each other, Vec2 and Vec3 into each other (z = 0); Color only into Color.
struct TweenValue {
    enum class Kind : uint8_t { Float, Int, Vec2, Vec3, Color };
    Kind kind = Kind::Float;
    float v[4] = {0, 0, 0, 0};
    int i = 0;

    TweenValue(float f) : kind(Kind::Float) { v[0] = f; }
    TweenValue(double f) : TweenValue(static_cast<float>(f)) {}
    TweenValue(int n) : kind(Kind::Int), i(n) { v[0] = static_cast<float>(n); }
    TweenValue(Vec2 p) : kind(Kind::Vec2) {
        v[0] = p.x;
        v[1] = p.y;
    }
    TweenValue(Vec3 p) : kind(Kind::Vec3) {
        v[0] = p.x;
        v[1] = p.y;
        v[2] = p.z;
    }
    TweenValue(Color c) : kind(Kind::Color) {
        v[0] = c.r;
        v[1] = c.g;
        v[2] = c.b;
        v[3] = c.a;
    }

    bool Get(float& out) const {
        if (kind != Kind::Float && kind != Kind::Int) return false;
        out = v[0];
        return true;
    }
    bool Get(int& out) const {
        if (kind == Kind::Int) {
            out = i;
            return true;
        }
        if (kind != Kind::Float) return false;
        out = static_cast<int>(std::nearbyint(v[0]));
        return true;
    }
    bool Get(Vec2& out) const {
        if (kind != Kind::Vec2 && kind != Kind::Vec3) return false;
        out = {v[0], v[1]};
        return true;
    }
    bool Get(Vec3& out) const {
        if (kind != Kind::Vec2 && kind != Kind::Vec3) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    bool Get(Color& out) const {
        if (kind != Kind::Color) return false;
        out = {v[0], v[1], v[2], v[3]};
        return true;
    }
};

}  // namespace qv
