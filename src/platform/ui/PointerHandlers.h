#pragma once

#include "platform/base/Vector2.h"

namespace plat {

// One pointer event as the event system delivers it. Positions are screen pixels, origin
// bottom-left.
struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    int pointerId = 0;
    int clickCount = 1;
};

// Components implement these to receive pointer events from the event system; an event goes
// to the nearest object, from the one hit upwards, that has a component of the kind.
class PointerDownHandler {
  public:
    virtual void OnPointerDown(const PointerEventData& e) = 0;

  protected:
    ~PointerDownHandler() = default;
};

class PointerUpHandler {
  public:
    virtual void OnPointerUp(const PointerEventData& e) = 0;

  protected:
    ~PointerUpHandler() = default;
};

class PointerClickHandler {
  public:
    virtual void OnPointerClick(const PointerEventData& e) = 0;

  protected:
    ~PointerClickHandler() = default;
};

}  // namespace plat
