/*
 * Chooses between the rectangle's centre and the main camera's projection to place an object; one
 * without a transform gets a default Vector2.
 */
#include "platform/ui/ScreenPoint.h"

#include "platform/core/Transform.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTree.h"

namespace plat::ui {

Vector2 ScreenPointOf(const GameObject& g) {
    auto t = g.GetTransform();
    if (!t) return {};
    if (!NearestEnabled<Canvas>(g))
        if (auto camera = Camera::Main()) return static_cast<Vector2>(camera->WorldToScreenPoint(t->Position()));
    return t->ScreenRect().Center();
}

}  // namespace plat::ui
