/*
 * Answers an input event with one tap effect, or does nothing without an engine.
 */
#include "foundation/AdvEventHandler.h"

void AdvEventHandler::OnTrigInput() {
    if (engine) engine->PlaySe(TapSE, true, false);
}
