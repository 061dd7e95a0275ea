/*
 * Lets ordinary code finish a task that coroutines await. All copies point to one Inner, which
 * owns the task state; the first setter to find it pending stores a value or an error, then
 * resumes the waiters inside that same call. Later attempts get false from the Try forms and an
 * exception from the others.
 */
#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/async/Pool.h"
#include "platform/async/Task.h"
#include "platform/base/Error.h"

namespace plat {

// A task completed by hand. Copies share one source. When the last copy goes while the task is
// still pending, its waiters are abandoned: they never resume, and their frames are reclaimed
// with their owners.
template <class T = void>
class CompletionSource {
  public:
    CompletionSource() : inner_(detail::MakePooled<Inner>()) {}

    Task<T> GetTask() const { return Task<T>(inner_->state); }
    bool IsCompleted() const { return inner_->state->IsDone(); }

    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        // Resumed waiters may drop the last copy of this source, and Inner with it; this local
        // reference keeps the state alive until CompleteWaiters returns.
        auto state = inner_->state;
        if (state->IsDone()) return false;
        // The value goes in first because a resumed waiter reads it at once.
        state->SetValue(std::move(value));
        state->CompleteWaiters();
        return true;
    }
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        auto state = inner_->state;
        if (state->IsDone()) return false;
        state->SetValue();
        state->CompleteWaiters();
        return true;
    }
    template <class... A>
    void SetResult(A&&... value) {
        if (!TrySetResult(std::forward<A>(value)...)) throw InvalidOperationError("the task is already completed");
    }

    bool TrySetException(std::exception_ptr e) {
        auto state = inner_->state;
        if (state->IsDone()) return false;
        state->SetError(std::move(e));
        state->CompleteWaiters();
        return true;
    }
    void SetException(std::exception_ptr e) {
        if (!TrySetException(std::move(e))) throw InvalidOperationError("the task is already completed");
    }

  private:
    struct Inner {
        detail::StateRef<detail::TaskState<T>> state = detail::MakeState<detail::TaskState<T>>();
        Inner() = default;
        Inner(const Inner&) = delete;
        Inner& operator=(const Inner&) = delete;
        ~Inner() {
            // Only a pending state is abandoned; a finished result stays readable through the task
            // handles.
            if (!state->IsDone()) state->Abandon();
        }
    };
    std::shared_ptr<Inner> inner_;
};

}  // namespace plat
