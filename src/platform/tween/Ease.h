#pragma once

#include <optional>
#include <string_view>

namespace plat {

// The easing curves tweens use. A tween eases with OutQuad unless told otherwise.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InOutBack,
    OutElastic,
    InOutElastic,
    OutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased value of t in [0, 1]; every curve gives exactly 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);
// The formula alone, for t strictly between 0 and 1 (Evaluate pins the ends).
using EaseFunction = float (*)(float);
EaseFunction FormulaOf(Ease ease);

std::string_view EaseName(Ease ease);
// An ease written in template data, by its name ("OutBack"); nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace plat
