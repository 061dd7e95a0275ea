#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "platform/async/Task.h"
#include "platform/time/Time.h"

namespace plat {

// Completes in the Timers phase of the first frame after this one whose accumulated time reaches
// ms (ms <= 0: the next frame). Game-time delays never complete while the time scale is 0.
Task<> Delay(int ms, TimeBase base = TimeBase::Game);
// Exactly n frames (at least one).
Task<> DelayFrame(int n = 1);
Task<> NextFrame();
// Checks at once (completing inline when true), then once per frame.
Task<> WaitUntil(std::function<bool()> condition);
// A real-time wait; in virtual mode it follows the virtual clock like every other wait.
Task<> WorkerDelay(int ms);

Task<> CompletedTask();

template <class T>
Task<T> FromResult(T value) {
    auto state = detail::MakeState<detail::TaskState<T>>();
    state->SetValue(std::move(value));
    return Task<T>(state);
}

template <class T = void>
Task<T> FromException(std::exception_ptr e) {
    auto state = detail::MakeState<detail::TaskState<T>>();
    state->SetError(std::move(e));
    return Task<T>(state);
}

}  // namespace plat
