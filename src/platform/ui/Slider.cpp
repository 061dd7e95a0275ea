/*
 * Keeps a slider's value within its bounds by sending each change of value, bound or rounding
 * through Set.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/ui/RangeClamp.h"

namespace plat {

void Slider::Set(float v, bool notify) {
    float clamped = ui::ClampRange(v, min_, max_);
    if (wholeNumbers_) clamped = std::nearbyint(clamped);
    // Compared after rounding, so with whole numbers a move from 3 to 3.2 raises nothing.
    if (clamped == value_) return;
    value_ = clamped;
    if (notify) valueChanged_.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    // NaN compares unequal to everything, so the equality test alone would let it through.
    if (std::isnan(v) || v == min_) return;
    min_ = v;
    // Raising the minimum to 5 moves a value of 2 up to 5, and listeners are told.
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v) || v == max_) return;
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::NormalizedValue() const {
    float range = max_ - min_;
    return range > 0 ? (value_ - min_) / range : 0;
}

void Slider::SetNormalizedValue(float t) {
    float u = ui::ClampRange(t, 0, 1);
    // Bounds 10 and 20 with 0.25 give 12.5.
    SetValue(min_ + (max_ - min_) * u);
}

}  // namespace plat
