#pragma once

#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace plat {

class Button : public Selectable, public PointerClickHandler {
  public:
    UIEvent<>& Clicked() { return clicked_; }

    // A press from code, as a submit key would give: the listeners run when the button is
    // active, enabled and interactable. Returns whether they ran.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;

  private:
    UIEvent<> clicked_;
};

}  // namespace plat
