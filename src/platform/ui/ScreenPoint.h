#pragma once

#include "platform/base/Vector2.h"
#include "platform/core/GameObject.h"

namespace plat::ui {

// Where an object shows on screen, in pixels from the bottom-left: the centre of its rectangle
// under a canvas; otherwise its position seen by the main camera (the rectangle's centre when
// there is no camera).
Vector2 ScreenPointOf(const GameObject& g);

}  // namespace plat::ui
