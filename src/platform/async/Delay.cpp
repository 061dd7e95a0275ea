/*
 * Builds waits out of bare task states and timers. The time and frame waits hand a state to a
 * timer that completes it, while a condition is polled through a CompletionSource. Waits already
 * decided return a finished task, so awaiting them goes on inline.
 */
#include "platform/async/Delay.h"

#include <algorithm>
#include <cassert>

#include "platform/async/CompletionSource.h"
#include "platform/async/MainThread.h"
#include "platform/time/Timers.h"

namespace plat {

namespace {

using VoidState = detail::TaskState<void>;

// A wait's timer holds its task state alone: nothing to allocate per wait.
void CompleteWait(void* p) {
    auto* state = static_cast<VoidState*>(p);
    if (state->IsDone()) return;
    state->SetValue();
    state->CompleteWaiters();
}

// A wait dropped unrun (engine stop) leaves its waiters waiting for ever.
void AbandonWait(void* p) {
    auto* state = static_cast<VoidState*>(p);
    if (!state->IsDone()) state->Abandon();
}

TimerTarget WaitTarget(VoidState& state) {
    // This reference belongs to the timer and is given back by the hold's release function;
    // without it, dropping the Task could leave the timer a dangling pointer.
    state.Retain();
    return TimerTarget{TimerHold(&state, [](void* p) { static_cast<VoidState*>(p)->Release(); }), &CompleteWait,
                       &AbandonWait};
}

}  // namespace

Task<> Delay(int ms, TimeBase base) {
    assert(MainThread::IsCurrent() && "waits are made on the main thread");
    auto state = detail::MakeState<VoidState>();
    // Widened before multiplying: 3,000,000 ms is 3,000,000,000 microseconds, more than a 32-bit
    // int holds. A negative ms counts as 0.
    int64_t due = Time::Micros(base) + std::max(ms, 0) * int64_t{1000};
    Timers::At(base, due, WaitTarget(*state));
    return Task<>(std::move(state));
}

Task<> DelayFrame(int n) {
    auto state = detail::MakeState<VoidState>();
    Timers::AtFrame(Time::FrameCount() + std::max(n, 1), WaitTarget(*state));
    return Task<>(std::move(state));
}

Task<> NextFrame() {
    return DelayFrame(1);
}

Task<> WaitUntil(std::function<bool()> condition) {
    try {
        if (condition()) return CompletedTask();
    } catch (...) {
        return FromException(std::current_exception());
    }
    CompletionSource<> done;
    auto task = done.GetTask();
    // False polls again; true ends the poll, also after a throw, which fails the task. If the poll
    // is dropped while pending, the captured source goes with it and the waiters are abandoned.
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

Task<> WorkerDelay(int ms) {
    return Delay(ms, TimeBase::Real);
}

Task<> CompletedTask() {
    auto state = detail::MakeState<VoidState>();
    state->SetValue();
    return Task<>(state);
}

}  // namespace plat
