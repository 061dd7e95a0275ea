/*
 * Formats the time anew on each update; the subscription is tied to the component and still checks
 * that it and its text exist.
 */
#include "foundation/Clock.h"

#include <cstdint>

#include "platform/device/DateTime.h"
#include "platform/reactive/Reactive.h"

namespace Util {

void Clock::Start() {
    plat::Ref<Clock> self(this);
    plat::EveryUpdate()
        .Subscribe([self](int64_t) {
            if (self && self->ClockText) self->ClockText->SetText(plat::DateTime::Now().ToString("t"));
        })
        .AddTo(this);
}

}  // namespace Util
