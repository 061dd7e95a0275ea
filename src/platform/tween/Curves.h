#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Vector2.h"
#include "platform/base/Vector3.h"

namespace plat::detail {

// Straight from the start to `to`: exactly `to` at e = 1.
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
