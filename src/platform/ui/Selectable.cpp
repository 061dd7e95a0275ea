/*
 * Combines the widget's own switch with the canvas groups above it; without a game object the
 * answer is false.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/UiTree.h"

namespace plat {

bool Selectable::IsInteractable() const {
    if (!interactable_) return false;
    auto g = GetGameObject();
    return g && ui::GroupsAbove(*g).interactable;
}

}  // namespace plat
