#pragma once

#include "platform/base/Event.h"
#include "platform/base/Vector2.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/GestureArgs.h"

namespace plat {

// Recognises flicks that start on its object. Flicks do not go through the UI event system.
class FlickGesture : public Component {
  public:
    Event<Ref<FlickGesture>, const GestureArgs&>& Flicked() { return flicked_; }
    // The last flick's movement in screen pixels, y positive upwards.
    Vector2 ScreenFlickVector() const { return vector_; }
    Vector2 ScreenPosition() const { return screenPosition_; }

    // Engine side, as TapGesture::Recognize.
    bool Recognize(Vector2 screenPosition, Vector2 vector);

  private:
    Event<Ref<FlickGesture>, const GestureArgs&> flicked_;
    Vector2 vector_;
    Vector2 screenPosition_;
};

}  // namespace plat
