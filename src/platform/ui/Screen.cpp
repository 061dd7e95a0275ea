#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace plat {

// The root rectangle that the engine sizes from its settings is the one truth of the screen size.
int Screen::Width() {
    return static_cast<int>(std::lround(Transform::RootRectSize().x));
}

int Screen::Height() {
    return static_cast<int>(std::lround(Transform::RootRectSize().y));
}

void Screen::SetResolution(int width, int height) {
    Transform::SetRootRectSize({static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))});
}

}  // namespace plat
