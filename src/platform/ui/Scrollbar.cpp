/*
 * Clamps a scrollbar's value, snaps it to its steps and raises the event when the result differs.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/ui/RangeClamp.h"

namespace plat {

void Scrollbar::Set(float v, bool notify) {
    float clamped = ui::ClampRange(v, 0, 1);
    // With 5 steps, 0.6 * 4 = 2.4 rounds to 2 and gives 0.5; a count of 1 would divide by zero.
    if (steps_ > 1) clamped = std::nearbyint(clamped * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    if (clamped == value_) return;
    value_ = clamped;
    if (notify) valueChanged_.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
    size_ = ui::ClampRange(s, 0, 1);
}

}  // namespace plat
