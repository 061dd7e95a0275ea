#pragma once

#include "platform/core/Component.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"
#include "platform/ui/PointerHandlers.h"

namespace plat {

// Pointer presses and releases on its object as streams (through the UI event system's
// rules). Both streams complete when the component is destroyed.
class PointerEvents : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    Observable<PointerEventData> PointerPressed() const { return pressed_.AsObservable(); }
    Observable<PointerEventData> PointerReleased() const { return released_.AsObservable(); }

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

  protected:
    void OnDestroy() override;

  private:
    Subject<PointerEventData> pressed_;
    Subject<PointerEventData> released_;
};

}  // namespace plat
