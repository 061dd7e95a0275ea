/*
 * Builds the functions that turn eased progress into a value for straight, counting, punch, shake
 * and jump tweens. Each builder does its setup once and returns a closure holding its own copies,
 * so a call depends only on the progress passed in. Punch and shake prepare a list of offsets
 * ending in zero, which AlongOffsets then walks. At progress 1 or more each closure returns its
 * exact end value, free of rounding.
 */
#include "platform/tween/Curves.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Mathf.h"
#include "platform/random/SeededRandom.h"

namespace plat::detail {
namespace {

float Mix(float a, float b, float e) {
    return a + (b - a) * e;
}

Vector3 Mix(Vector3 a, Vector3 b, float e) {
    return {Mix(a.x, b.x, e), Mix(a.y, b.y, e), Mix(a.z, b.z, e)};
}

// Offsets from the start visited one after another in equal slices of the progress, beginning at
// the start itself.
Vector3 AlongOffsets(const std::vector<Vector3>& offsets, float e) {
    // With 4 offsets and e = 0.6, e * slots is 2.4: k is 2 and the result lies 0.4 of the way from
    // offsets[1] to offsets[2]. The list must not be empty, as size() - 1 would wrap.
    e = Mathf::Clamp01(e);
    float slots = static_cast<float>(offsets.size());
    size_t k = std::min(static_cast<size_t>(e * slots), offsets.size() - 1);
    float f = e * slots - static_cast<float>(k);
    Vector3 from = k == 0 ? Vector3{} : offsets[k - 1];
    return Mix(from, offsets[k], f);
}

// Swings per second times the duration, rounded with halves away from zero: 10 over 0.25 s is 2.5,
// so 3. A negative vibrato counts as 0, and `least` then sets the result.
int Swings(int vibrato, float seconds, int least) {
    long n = std::lround(static_cast<double>(std::max(vibrato, 0)) * seconds);
    return static_cast<int>(std::max<long>(n, least));
}

}  // namespace

std::function<float(float)> LerpCurve(float start, float to) {
    return [=](float e) { return LerpAt(start, to, e); };
}

std::function<Vector2(float)> LerpCurve(Vector2 start, Vector2 to) {
    return [=](float e) { return LerpAt(start, to, e); };
}

std::function<Vector3(float)> LerpCurve(Vector3 start, Vector3 to) {
    return [=](float e) { return LerpAt(start, to, e); };
}

std::function<Color(float)> LerpCurve(Color start, Color to) {
    return [=](float e) { return LerpAt(start, to, e); };
}

int RoundHalfEven(double value) {
    double floor = std::floor(value);
    double rest = value - floor;
    auto lower = static_cast<int64_t>(floor);
    // The parity test sends ties to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Comparing
    // with != 0 also covers negative odd numbers, whose remainder is -1, so -2.5 gives -2.
    if (rest > 0.5 || (rest == 0.5 && lower % 2 != 0)) ++lower;
    return static_cast<int>(lower);
}

std::function<int(float)> CountCurve(int start, int to) {
    return [=](float e) {
        if (e >= 1) return to;
        // In single precision like every tweened value, so a count lands on its halves exactly.
        float span = static_cast<float>(static_cast<int64_t>(to) - start);
        return RoundHalfEven(static_cast<float>(start) + span * e);
    };
}

std::function<Vector3(float)> PunchCurve(Vector3 start, Vector3 punch, float seconds, int vibrato, float elasticity) {
    int n = Swings(vibrato, seconds, 1);
    std::vector<Vector3> offsets;
    offsets.reserve(n + 1);
    offsets.push_back(punch);
    for (int i = 1; i < n; ++i) {
        // Sizes shrink evenly while the sign alternates: with n = 4 and elasticity 1 the offsets
        // are 1, -0.75, 0.5, -0.25 and 0 times the punch. The first is never scaled by elasticity.
        float size = elasticity * static_cast<float>(n - i) / static_cast<float>(n);
        offsets.push_back(punch * (i % 2 == 1 ? -size : size));
    }
    offsets.emplace_back();
    return [=](float e) { return e >= 1 ? start : start + AlongOffsets(offsets, e); };
}

std::function<Vector3(float)> ShakeCurve(Vector3 start, const ShakeSettings& s) {
    // At least 2, because the fade below divides by n - 1 and the last offset is the return to
    // zero.
    int n = Swings(s.vibrato, s.seconds, 2);
    SeededRandom random(s.seed);
    std::vector<Vector3> offsets;
    offsets.reserve(n);
    float angle = random.Range(0.0f, 360.0f);
    for (int i = 0; i < n - 1; ++i) {
        if (i > 0) angle += 180 + random.Range(-s.randomness, s.randomness);
        float size = s.fadeOut ? s.strength * static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : s.strength;
        float radians = angle * Mathf::Deg2Rad;
        offsets.push_back({std::cos(radians) * size, std::sin(radians) * size, 0});
    }
    offsets.emplace_back();
    bool snapping = s.snapping;
    return [=](float e) {
        if (e >= 1) return start;
        Vector3 p = start + AlongOffsets(offsets, e);
        // Rounds the final position, not the offset, to whole coordinates.
        return snapping ? Vector3{std::round(p.x), std::round(p.y), std::round(p.z)} : p;
    };
}

std::function<Vector3(float)> JumpCurve(Vector3 start, Vector3 to, float power, int jumps) {
    float count = static_cast<float>(std::max(jumps, 1));
    return [=](float e) {
        if (e >= 1) return to;
        float u = Mathf::Clamp01(e) * count;
        float arc = u - std::floor(u);
        Vector3 p = Mix(start, to, e);
        // 4 * arc * (1 - arc) peaks at 1 when arc is 0.5, so power is the height above the
        // straight line. With 2 jumps, e = 0.25 is the top of the first.
        p.y += power * 4 * arc * (1 - arc);
        return p;
    };
}

}  // namespace plat::detail
