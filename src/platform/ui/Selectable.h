#pragma once

#include "platform/core/Component.h"

namespace plat {

// A widget the player can operate (button, toggle, slider, dropdown, input field, scrollbar).
class Selectable : public Component {
  public:
    // The widget's own switch.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // Its own switch and every enabled canvas group above it (up to one that ignores its parents).
    bool IsInteractable() const;

  protected:
    // Active, enabled and interactable: what an operation by the player needs.
    bool CanOperate() const { return IsActiveAndEnabled() && IsInteractable(); }

  private:
    bool interactable_ = true;
};

}  // namespace plat
