#pragma once

#include "platform/base/Vector2.h"

namespace plat {

// Where a gesture was recognised, in screen pixels from the bottom-left.
struct GestureArgs {
    Vector2 screenPosition;
};

}  // namespace plat
