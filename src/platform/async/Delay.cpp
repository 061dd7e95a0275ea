#include "platform/async/Delay.h"

#include <algorithm>
#include <cassert>

#include "platform/async/CompletionSource.h"
#include "platform/async/MainThread.h"
#include "platform/time/Timers.h"

namespace plat {

Task<> Delay(int ms, TimeBase base) {
    assert(MainThread::IsCurrent() && "waits are made on the main thread");
    CompletionSource<> done;
    auto task = done.GetTask();
    int64_t due = Time::Micros(base) + std::max(ms, 0) * int64_t{1000};
    Timers::At(base, due, [done]() mutable { done.TrySetResult(); });
    return task;
}

Task<> DelayFrame(int n) {
    CompletionSource<> done;
    auto task = done.GetTask();
    Timers::AtFrame(Time::FrameCount() + std::max(n, 1), [done]() mutable { done.TrySetResult(); });
    return task;
}

Task<> NextFrame() { return DelayFrame(1); }

Task<> WaitUntil(std::function<bool()> condition) {
    try {
        if (condition()) return CompletedTask();
    } catch (...) {
        return FromException(std::current_exception());
    }
    CompletionSource<> done;
    auto task = done.GetTask();
    Timers::Poll([done, condition = std::move(condition)]() mutable {
        try {
            if (!condition()) return false;
            done.TrySetResult();
        } catch (...) {
            done.TrySetException(std::current_exception());
        }
        return true;
    });
    return task;
}

Task<> WorkerDelay(int ms) { return Delay(ms, TimeBase::Real); }

Task<> CompletedTask() {
    auto state = std::make_shared<detail::TaskState<void>>();
    state->SetValue();
    return Task<>(state);
}

}  // namespace plat
