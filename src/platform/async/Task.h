#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/async/Frames.h"
#include "platform/async/TaskState.h"

namespace plat {

template <class T = void>
class Task;

namespace detail {

template <class T>
class TaskPromise;

template <class T>
StateRef<TaskState<T>> StateOf(const Task<T>& task);

// Awaits a task: inline when it is done, otherwise the awaiting frame joins its waiters.
template <class T>
class TaskAwaiter final : public WaitNode {
  public:
    explicit TaskAwaiter(StateRef<TaskState<T>> state) : state_(std::move(state)) {}

    bool await_ready() const noexcept { return !state_ || state_->IsDone(); }

    template <class P>
    void await_suspend(std::coroutine_handle<P> h) {
        static_assert(std::derived_from<P, FramePromise>, "tasks are awaited from Task or Routine coroutines");
        handle_ = h;
        waiter_ = &h.promise();
        state_->AddWaiter(*this);
    }

    T await_resume() {
        if (!state_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw InvalidOperationError("awaited an empty task");
        }
        if constexpr (std::is_void_v<T>)
            state_->Value();
        else
            return state_->Value();
    }

    void OnCompleted() override { handle_.resume(); }
    std::optional<OwnerRef> OnAbandoned() override { return Frames::Abandon(*waiter_); }

  private:
    StateRef<TaskState<T>> state_;
    std::coroutine_handle<> handle_;
    FramePromise* waiter_ = nullptr;
};

// The frame goes first, then its waiters resume, in the order they waited.
struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        auto state = h.promise().TakeState();
        h.destroy();
        state->CompleteWaiters();
    }
    void await_resume() const noexcept {}
};

// A lambda's closure is still incomplete inside its own coroutine body, so ownership is only looked
// for in complete types.
template <class S>
concept CompleteFrameOwner = requires {
    sizeof(S);
}
&&std::derived_from<S, FrameOwner>;

template <class T>
class TaskPromiseBase : public FramePromise {
  public:
    TaskPromiseBase() = default;
    // A member coroutine of an owner (a Component) keeps the owner's memory while it runs.
    template <class Self, class... A>
    requires CompleteFrameOwner<std::remove_cvref_t<Self>>
    explicit TaskPromiseBase(Self& self, A&...) { BindOwner(self); }
    ~TaskPromiseBase() override {
        if (state_ && !state_->IsDone()) state_->Abandon();
    }

    Task<T> get_return_object();
    std::suspend_never initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() { state_->SetError(std::current_exception()); }
    const StateRef<TaskState<T>>& State() const { return state_; }
    // At the end: the frame goes, its result stays with the handles.
    StateRef<TaskState<T>> TakeState() { return std::move(state_); }

  protected:
    std::optional<OwnerRef> AbandonWaiters() override { return state_ ? state_->Abandon() : std::nullopt; }
    StateRef<TaskState<T>> state_ = MakeState<TaskState<T>>();
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
  public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    template <class U>
    void return_value(U&& v) {
        this->state_->SetValue(std::forward<U>(v));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
  public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    void return_void() { state_->SetValue(); }
};

}  // namespace detail

// A coroutine task: a copyable shared handle to one operation. It starts at once and runs to its
// first real suspension; awaiting a completed task continues inline. Dropping handles never
// cancels. A default-constructed Task<> counts as completed.
template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;
    explicit Task(detail::StateRef<detail::TaskState<T>> state) : state_(std::move(state)) {}

    bool IsCompleted() const {
        if (!state_) return std::is_void_v<T>;
        return state_->IsDone();
    }
    bool IsFaulted() const { return state_ && state_->IsFaulted(); }
    // Rethrows the failure; throws InvalidOperationError while pending.
    decltype(auto) Result() const {
        if (!state_) {
            if constexpr (std::is_void_v<T>)
                return;
            else
                throw InvalidOperationError("empty task");
        }
        if constexpr (std::is_void_v<T>)
            state_->Value();
        else
            return static_cast<const T&>(state_->Value());
    }
    std::exception_ptr Exception() const { return state_ ? state_->Exception() : nullptr; }
    // Starts without waiting; a failure nobody observes is logged.
    void Forget() const {}
    uint64_t Id() const { return state_ ? state_->Id() : 0; }

    detail::TaskAwaiter<T> operator co_await() const& { return detail::TaskAwaiter<T>(state_); }
    // Awaiting a temporary (`co_await Delay(10)`) takes its handle over.
    detail::TaskAwaiter<T> operator co_await() && { return detail::TaskAwaiter<T>(std::move(state_)); }

  private:
    friend detail::StateRef<detail::TaskState<T>> detail::StateOf<T>(const Task<T>&);
    detail::StateRef<detail::TaskState<T>> state_;
};

namespace detail {

template <class T>
Task<T> TaskPromiseBase<T>::get_return_object() {
    handle_ = std::coroutine_handle<TaskPromise<T>>::from_promise(static_cast<TaskPromise<T>&>(*this));
    return Task<T>(state_);
}

template <class T>
StateRef<TaskState<T>> StateOf(const Task<T>& task) {
    return task.state_;
}

}  // namespace detail
}  // namespace plat
