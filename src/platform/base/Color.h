/*
 * Holds an RGBA colour as four floats, normally 0 to 1, with constexpr constants and small
 * by-value operations that return a new colour.
 */
#pragma once

#include <algorithm>

namespace plat {

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    // From 0..255 channels, as colours written in template data are.
    static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
        // No clamping: (255, 128, 0) gives about (1, 0.502, 0, 1), and a channel above 255 ends up
        // above 1.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    static Color Lerp(Color x, Color y, float t) {
        // Clamping t keeps the result between x and y, so t = 1.5 gives y instead of overshooting.
        t = std::clamp(t, 0.0f, 1.0f);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace plat
