#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace plat {
class Image;
}

namespace plat::ui {

// The sorting order an object is drawn with: that of the nearest enabled canvas that is a root
// or overrides sorting, 0 outside any canvas.
int SortingOrderOf(const GameObject& g);

// The front-most blocker drawn in front of the target: an active, enabled Image with
// RaycastTarget and BlocksScreen, under canvas groups that block raycasts, that is neither the
// target, nor above it, nor below the receiver. In front means a higher sorting order, or the
// same order and later in depth-first hierarchy order (scenes in load order, then the
// persistent objects). Empty when nothing blocks.
Ref<Image> FindBlocker(const GameObject& target, const GameObject& receiver);

}  // namespace plat::ui
