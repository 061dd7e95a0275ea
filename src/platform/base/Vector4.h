/*
 * Four floats with componentwise arithmetic, where w is treated like the other three in lengths,
 * dot products and equality.
 */
#pragma once

#include <cmath>

namespace plat {

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Vector4 Zero() { return {0, 0, 0, 0}; }
    static constexpr Vector4 One() { return {1, 1, 1, 1}; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    // No check for zero: under IEEE floats s = 0 gives infinities, or NaN for components that are
    // 0, and a NaN component makes the vector unequal even to itself.
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr bool operator==(const Vector4&) const = default;
};

}  // namespace plat
