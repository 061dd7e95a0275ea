#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/reactive/Observable.h"
#include "platform/reactive/Subject.h"
#include "platform/ui/PointerHandlers.h"

// Raises one event when a press on its UI object has lasted IntervalSecond of real time, so the
// battle speed does not change the press length.
class ObservableLongPointerDownTrigger : public plat::Component,
                                         public plat::PointerDownHandler,
                                         public plat::PointerUpHandler {
  public:
    float IntervalSecond = 1.0f;

    // The stream, made on first request.
    plat::Observable<plat::Unit> OnLongPointerDownAsObservable();

    void OnPointerDown(const plat::PointerEventData& e) override;
    void OnPointerUp(const plat::PointerEventData& e) override;
    // Completes the stream, if it was ever requested.
    void RaiseOnCompletedOnDestroy();

  protected:
    void Awake() override;
    void OnDestroy() override { RaiseOnCompletedOnDestroy(); }

  private:
    void CheckPress();

    std::optional<plat::Subject<plat::Unit>> onLongPointerDown;
    // The real time since start-up at which the current press fires.
    std::optional<float> raiseTime;
};
