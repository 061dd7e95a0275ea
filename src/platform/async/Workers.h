#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/CompletionSource.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/async/Task.h"

namespace plat {

// A pool of four threads, started on first use and joined at engine stop.
struct Workers {
    static constexpr int kThreads = 4;
    static void Submit(std::function<void()> job);
    // Joins the threads; jobs not yet started are dropped on the calling thread.
    static void Shutdown();
};

// Runs fn on a worker; the result comes back through the main-thread queue.
template <class F>
auto RunOnWorker(F fn) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    struct Carrier {
        F fn;
        CompletionSource<R> done;
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
        std::exception_ptr error;
        explicit Carrier(F f) : fn(std::move(f)) {}
    };
    auto carrier = std::make_shared<Carrier>(std::move(fn));
    auto task = carrier->done.GetTask();
    auto op = std::make_shared<ExternalOp>("RunOnWorker");
    Workers::Submit([carrier, op]() mutable {
        try {
            if constexpr (std::is_void_v<R>)
                carrier->fn();
            else
                carrier->value.emplace(carrier->fn());
        } catch (...) {
            carrier->error = std::current_exception();
        }
        // The carrier travels whole to the main thread, so the task is only touched there.
        MainThread::Post([c = std::move(carrier)] {
            if (c->error)
                c->done.TrySetException(c->error);
            else if constexpr (std::is_void_v<R>)
                c->done.TrySetResult();
            else
                c->done.TrySetResult(std::move(*c->value));
        });
        op.reset();
    });
    return task;
}

}  // namespace plat
