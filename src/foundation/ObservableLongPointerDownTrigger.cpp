/*
 * Turns pointer events into a long-press stream by keeping a deadline. Pressing sets raiseTime,
 * releasing clears it, and CheckPress, run on every update, fires once the deadline has passed.
 */
#include "foundation/ObservableLongPointerDownTrigger.h"

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/reactive/Reactive.h"
#include "platform/time/Time.h"

plat::Observable<plat::Unit> ObservableLongPointerDownTrigger::OnLongPointerDownAsObservable() {
    // Later callers share the same subject; emplacing again would cut off earlier subscribers.
    if (!onLongPointerDown) onLongPointerDown.emplace();
    return onLongPointerDown->AsObservable();
}

void ObservableLongPointerDownTrigger::OnPointerDown(const plat::PointerEventData& e) {
    (void)e;
    raiseTime = plat::Time::RealtimeSinceStartup() + IntervalSecond;
}

void ObservableLongPointerDownTrigger::OnPointerUp(const plat::PointerEventData& e) {
    (void)e;
    raiseTime.reset();
}

void ObservableLongPointerDownTrigger::RaiseOnCompletedOnDestroy() {
    if (onLongPointerDown) onLongPointerDown->OnCompleted();
}

void ObservableLongPointerDownTrigger::Awake() {
    plat::Ref<ObservableLongPointerDownTrigger> self(this);
    plat::EveryUpdate()
        .Subscribe([self](int64_t) {
            if (self) self->CheckPress();
        })
        .AddTo(this);
}

void ObservableLongPointerDownTrigger::CheckPress() {
    if (!raiseTime || *raiseTime > plat::Time::RealtimeSinceStartup()) return;
    // Clearing the deadline before the event limits a press to one event: pressed at 10.0 with an
    // interval of 1.0, it fires in the first update at or after 11.0.
    raiseTime.reset();
    if (onLongPointerDown) onLongPointerDown->OnNext(plat::Unit{});
}
