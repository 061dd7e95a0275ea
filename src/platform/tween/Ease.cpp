/*
 * Maps linear progress to eased progress through a table with one row per ease, holding its name
 * and formula. Evaluate, FormulaOf and EaseName find the row by the enum's value, while ParseEase
 * searches by name. Evaluate fixes the ends itself; a caller using FormulaOf's bare function must
 * handle 0 and 1 on its own.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>

#include "platform/base/Mathf.h"

namespace plat {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * Mathf::PI / 3;
constexpr float kElasticInOut = 2 * Mathf::PI / 4.5f;

float Cube(float x) {
    return x * x * x;
}

// Four parabolas of the same steepness with rising low points: 0, 0.75, 0.9375 and 0.984375. Each
// reaches 1 where the next takes over. At t = 0.5 the second applies: t becomes about -0.045 and
// the result about 0.766.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine around 1 whose swing halves every 0.1 of t and repeats every 0.3. At t = 1 the formula
// still gives about 1.0005, which is why the end needs pinning.
float OutElastic(float t) {
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
}

// The swing grows up to t = 0.5 and fades after it; both halves give 0.5 there, so the curve has
// no step.
float InOutElastic(float t) {
    float s = std::sin((20 * t - 11.125f) * kElasticInOut);
    if (t < 0.5f) return -(std::pow(2.0f, 20 * t - 10) * s) / 2;
    return std::pow(2.0f, -20 * t + 10) * s / 2 + 1;
}

// Leaves the 0 to 1 range on both sides: about -0.1 at t = 0.25 and 1.1 at t = 0.75. The halves
// meet at 0.5.
float InOutBack(float t) {
    if (t < 0.5f) return (2 * t) * (2 * t) * ((kBackInOut + 1) * 2 * t - kBackInOut) / 2;
    float u = 2 * t - 2;
    return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) / 2;
}

struct Curve {
    Ease ease;
    std::string_view name;
    float (*fn)(float);
};

// One row per ease: its name in data and its formula.
constexpr std::array<Curve, 15> kCurves{{
    {Ease::Linear, "Linear", [](float t) { return t; }},
    {Ease::InSine, "InSine", [](float t) { return 1 - std::cos(t * Mathf::PI / 2); }},
    {Ease::OutSine, "OutSine", [](float t) { return std::sin(t * Mathf::PI / 2); }},
    {Ease::InOutSine, "InOutSine", [](float t) { return -(std::cos(Mathf::PI * t) - 1) / 2; }},
    {Ease::InQuad, "InQuad", [](float t) { return t * t; }},
    {Ease::OutQuad, "OutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
    {Ease::InOutQuad, "InOutQuad", [](float t) { return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2; }},
    {Ease::InCubic, "InCubic", [](float t) { return Cube(t); }},
    {Ease::OutCubic, "OutCubic", [](float t) { return 1 - Cube(1 - t); }},
    {Ease::InOutCubic, "InOutCubic", [](float t) { return t < 0.5f ? 4 * Cube(t) : 1 - Cube(-2 * t + 2) / 2; }},
    {Ease::OutBack, "OutBack", [](float t) { return 1 + (kBack + 1) * Cube(t - 1) + kBack * (t - 1) * (t - 1); }},
    {Ease::InOutBack, "InOutBack", &InOutBack},
    {Ease::OutElastic, "OutElastic", &OutElastic},
    {Ease::InOutElastic, "InOutElastic", &InOutElastic},
    {Ease::OutBounce, "OutBounce", &OutBounce},
}};

// Runs at compile time, so a row out of place stops the build. A new ease needs its row at the
// same position as in the enum.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < kCurves.size(); ++i)
        if (static_cast<size_t>(kCurves[i].ease) != i) return false;
    return true;
}
static_assert(InEnumOrder(), "a curve's row is found by its ease's value");

const Curve& CurveOf(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A value outside the table, including a negative one that the cast makes huge, falls back to
    // the Linear row.
    return i < kCurves.size() ? kCurves[i] : kCurves[0];
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are pinned: several formulas land a rounding step away from 0 or 1.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return CurveOf(ease).fn(t);
}

EaseFunction FormulaOf(Ease ease) {
    return CurveOf(ease).fn;
}

std::string_view EaseName(Ease ease) {
    return CurveOf(ease).name;
}

// The match is exact, including case.
std::optional<Ease> ParseEase(std::string_view name) {
    for (auto& c : kCurves)
        if (c.name == name) return c.ease;
    return std::nullopt;
}

}  // namespace plat
