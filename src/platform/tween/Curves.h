#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Vector2.h"
#include "platform/base/Vector3.h"

namespace plat::detail {

// Straight from the start to `to`: exactly `to` at e >= 1.
inline float LerpAt(float start, float to, float e) {
    return e >= 1 ? to : start + (to - start) * e;
}
inline Vector2 LerpAt(Vector2 start, Vector2 to, float e) {
    return e >= 1 ? to : Vector2{LerpAt(start.x, to.x, e), LerpAt(start.y, to.y, e)};
}
inline Vector3 LerpAt(Vector3 start, Vector3 to, float e) {
    return e >= 1 ? to : Vector3{LerpAt(start.x, to.x, e), LerpAt(start.y, to.y, e), LerpAt(start.z, to.z, e)};
}
inline Color LerpAt(Color start, Color to, float e) {
    if (e >= 1) return to;
    return Color{LerpAt(start.r, to.r, e), LerpAt(start.g, to.g, e), LerpAt(start.b, to.b, e),
                 LerpAt(start.a, to.a, e)};
}

// The same as a curve.
std::function<float(float)> LerpCurve(float start, float to);
std::function<Vector2(float)> LerpCurve(Vector2 start, Vector2 to);
std::function<Vector3(float)> LerpCurve(Vector3 start, Vector3 to);
std::function<Color(float)> LerpCurve(Color start, Color to);
// Counts between integers, rounding to nearest with ties to even.
std::function<int(float)> CountCurve(int start, int to);
int RoundHalfEven(double value);

// Out to start + punch and back, swinging `vibrato` times a second with each swing smaller,
// `elasticity` scaling the swings past the start; ends exactly on the start.
std::function<Vector3(float)> PunchCurve(Vector3 start, Vector3 punch, float seconds, int vibrato, float elasticity);

struct ShakeSettings {
    float seconds = 0;
    float strength = 1;
    int vibrato = 10;
    float randomness = 90;
    bool snapping = false;
    bool fadeOut = true;
    uint32_t seed = 1;
};
// Jumps around the start in the XY plane, each jump turning back by 180 ± randomness degrees;
// the draws come from the tween's own generator. Ends exactly on the start.
std::function<Vector3(float)> ShakeCurve(Vector3 start, const ShakeSettings& settings);

// Straight in x and z, up and down `jumps` parabolic arcs of height `power` in y.
std::function<Vector3(float)> JumpCurve(Vector3 start, Vector3 to, float power, int jumps);

}  // namespace plat::detail
