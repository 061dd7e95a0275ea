#pragma once

#include "platform/core/Component.h"

namespace plat {

// The pointer input source of the event system; switched off, no pointer event reaches the UI.
class InputModule : public Component {};

}  // namespace plat
