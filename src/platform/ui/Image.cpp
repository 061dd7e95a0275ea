/*
 * Bounds the fill amount and applies the sprite's size when there is a transform.
 */
#include "platform/ui/Image.h"

#include <cmath>

#include "platform/core/Transform.h"

namespace plat {

void Image::SetFillAmount(float amount) {
    // NaN fails both comparisons below and would be stored as it is.
    if (std::isnan(amount)) amount = 0;
    fillAmount_ = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (auto t = GetTransform()) t->SetSizeDelta(sprite_->PixelSize());
}

}  // namespace plat
