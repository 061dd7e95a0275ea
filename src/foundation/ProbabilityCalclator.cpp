#include "foundation/ProbabilityCalclator.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "platform/format/Format.h"

namespace {

// More decimals would take 100 x 10^d past a 32-bit draw range.
constexpr int kMaxDecimals = 7;

int DecimalsShown(float percent) {
    std::string text = plat::format::G(percent);
    size_t point = text.find('.');
    if (point == std::string::npos || point == 0) return 0;
    return std::min(static_cast<int>(text.size() - point - 1), kMaxDecimals);
}

// percent x scale truncated toward zero, held inside the int range (NaN never passes).
int Threshold(float percent, int scale) {
    float scaled = percent * static_cast<float>(scale);
    if (!(scaled > static_cast<float>(INT_MIN))) return INT_MIN;
    if (scaled >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(std::trunc(scaled));
}

}  // namespace

bool ProbabilityCalclator::DetectFromPercent(float percent) {
    int scale = 1;
    for (int d = DecimalsShown(percent); d > 0; --d) scale *= 10;
    int draw = plat::Random::Range(0, 100 * scale);
    return draw < Threshold(percent, scale);
}
