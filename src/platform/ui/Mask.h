#pragma once

#include "platform/core/Component.h"

namespace plat {

// Clips its children to its rectangle while enabled (no clipping is computed headless; the
// switch is the state).
class Mask : public Component {
  public:
    bool ShowMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

  private:
    bool showMaskGraphic_ = true;
};

}  // namespace plat
