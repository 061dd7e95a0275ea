/*
 * Stores the flick's point and vector before raising Flicked, so a handler can read both from the
 * sender.
 */
#include "platform/input/FlickGesture.h"

#include "platform/input/GestureRaise.h"

namespace plat {

bool FlickGesture::Recognize(Vector2 screenPosition, Vector2 vector) {
    if (!IsActiveAndEnabled()) return false;
    screenPosition_ = screenPosition;
    vector_ = vector;
    return detail::RaiseGesture(*this, flicked_, GestureArgs{screenPosition}, "Flicked");
}

}  // namespace plat
