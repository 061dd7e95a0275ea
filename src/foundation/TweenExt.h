#pragma once

#include "platform/async/Task.h"
#include "platform/tween/Tween.h"

class TweenExt {
  public:
    // Completes with the tween when it completes, beside the callbacks already set on it. A tween
    // killed before its end never completes it: the awaiting operation waits for ever and is
    // reclaimed with the component that owns it.
    static plat::Task<plat::Tween> GetAwaiter(plat::Tween self);
};
