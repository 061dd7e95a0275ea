#pragma once

#include "platform/core/Component.h"

namespace plat {

// Alpha and input switches for a whole subtree. A group that is not interactable makes every
// selectable below it unpressable; one that does not block raycasts lets no pointer event
// reach anything below it.
class CanvasGroup : public Component {
  public:
    float Alpha() const { return alpha_; }
    // Clamped to [0, 1]; NaN counts as 0.
    void SetAlpha(float a) { alpha_ = a >= 0 ? (a > 1 ? 1 : a) : 0; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Groups above this one are not consulted.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace plat
