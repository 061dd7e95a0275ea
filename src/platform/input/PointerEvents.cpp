/*
 * Feeds presses and releases into two separate subjects, so a subscriber to one never sees the
 * other's events.
 */
#include "platform/input/PointerEvents.h"

namespace plat {

void PointerEvents::OnPointerDown(const PointerEventData& e) {
    pressed_.OnNext(e);
}

void PointerEvents::OnPointerUp(const PointerEventData& e) {
    released_.OnNext(e);
}

void PointerEvents::OnDestroy() {
    pressed_.OnCompleted();
    released_.OnCompleted();
}

}  // namespace plat
