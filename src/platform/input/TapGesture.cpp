/*
 * Stores the tap's position before raising Tapped, so a handler that reads ScreenPosition gets
 * this tap and not the previous one.
 */
#include "platform/input/TapGesture.h"

#include "platform/input/GestureRaise.h"

namespace plat {

bool TapGesture::Recognize(Vector2 screenPosition) {
    if (!IsActiveAndEnabled()) return false;
    screenPosition_ = screenPosition;
    return detail::RaiseGesture(*this, tapped_, GestureArgs{screenPosition}, "Tapped");
}

}  // namespace plat
