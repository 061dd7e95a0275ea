#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace plat::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

inline float Clamp(float v, float lo, float hi) {
    return std::clamp(v, lo, hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::clamp(v, lo, hi);
}
inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}
// Angles in degrees, wrapped to [0, 360).
inline float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}

// The double power of the two floats, rounded once to float, so every caller gets the same bits.
inline float Pow(float f, float p) {
    return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
}
// Floor to int, saturating at the int limits; NaN gives 0. A bare cast of an out-of-range float is
// undefined, and battle sums can exceed the int range.
inline int FloorToInt(float f) {
    if (std::isnan(f)) return 0;
    float floored = std::floor(f);
    if (floored >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (floored <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(floored);
}

}  // namespace plat::Mathf
