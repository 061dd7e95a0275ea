#pragma once

#include <cmath>

namespace plat::ui {

// Clamps to [lo, hi] without the undefined behaviour of std::clamp when lo > hi (the low bound
// wins then, as a slider set up backwards shows). NaN counts as lo.
inline float ClampRange(float v, float lo, float hi) {
    if (std::isnan(v) || v < lo) return lo;
    return v > hi ? hi : v;
}

}  // namespace plat::ui
