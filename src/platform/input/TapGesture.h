#pragma once

#include "platform/base/Event.h"
#include "platform/base/Vector2.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/GestureArgs.h"

namespace plat {

// Recognises taps on its object. Taps do not go through the UI event system.
class TapGesture : public Component {
  public:
    // The sender is this gesture (handlers read its object's name).
    Event<Ref<TapGesture>, const GestureArgs&>& Tapped() { return tapped_; }
    Vector2 ScreenPosition() const { return screenPosition_; }

    // Engine side: a tap landed on the object. Raises Tapped when the gesture is enabled and its
    // object active; returns whether it did. A handler's exception is logged and the tap counts.
    bool Recognize(Vector2 screenPosition);

  private:
    Event<Ref<TapGesture>, const GestureArgs&> tapped_;
    Vector2 screenPosition_;
};

}  // namespace plat
