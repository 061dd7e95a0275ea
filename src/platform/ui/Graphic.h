#pragma once

#include "platform/base/Color.h"
#include "platform/core/Component.h"

namespace plat {

// A UI element that is drawn: a colour, and whether pointer hits land on it.
class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  private:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace plat
