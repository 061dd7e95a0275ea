/*
 * Runs the click listeners for pointer clicks and code presses alike, if CanOperate allows it.
 */
#include "platform/ui/Button.h"

namespace plat {

bool Button::Click() {
    if (!CanOperate()) return false;
    clicked_.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& e) {
    (void)e;
    Click();
}

}  // namespace plat
