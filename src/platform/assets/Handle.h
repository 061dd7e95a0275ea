#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/assets/AssetKind.h"
#include "platform/async/CompletionSource.h"
#include "platform/async/Task.h"
#include "platform/base/Error.h"
#include "platform/base/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace plat::assets {

enum class Status { None, Succeeded, Failed };

template <class T>
class Handle;

// What a handle yields: the shared asset, the instance for InstantiateAsync, or a plain value for
// the catalog operations; Handle<void> yields nothing.
template <class T>
struct HandleResult {
    using type = std::shared_ptr<T>;
};
template <>
struct HandleResult<GameObject> {
    using type = Ref<GameObject>;
};
template <>
struct HandleResult<int64_t> {
    using type = int64_t;
};
template <>
struct HandleResult<std::vector<std::string>> {
    using type = std::vector<std::string>;
};

namespace detail {

// The untyped part of an operation's state, which the asset system drives.
class HandleCore {
  public:
    virtual ~HandleCore() = default;

    uint64_t id = 0;
    std::string address;
    AssetKind kind = AssetKind::Text;
    Status status = Status::None;
    std::exception_ptr error;
    float percent = 0;
    std::shared_ptr<void> asset;  // asset loads
    bool holdsReference = false;  // counted by the asset system until released
    bool releaseRequested = false;
    bool released = false;
    CompletionSource<> done;

    bool IsDone() const { return status != Status::None; }
    // Completed handlers first (a throwing one is logged), then the awaiters.
    void Finish(Status result);
    // Finishes Failed with this failure.
    void Fail(std::exception_ptr failure);

    // Copies `asset` into the typed result of an asset handle.
    virtual void AdoptAsset() {}

  protected:
    virtual void RaiseCompleted() = 0;
};

template <class T>
class HandleState final : public HandleCore, public std::enable_shared_from_this<HandleState<T>> {
  public:
    using Value = typename HandleResult<T>::type;
    Value value{};
    Event<const Handle<T>&> completed;

    void AdoptAsset() override {
        if constexpr (Asset<T>) value = std::static_pointer_cast<T>(asset);
    }

  protected:
    void RaiseCompleted() override;
};

template <>
class HandleState<void> final : public HandleCore, public std::enable_shared_from_this<HandleState<void>> {
  public:
    Event<const Handle<void>&> completed;

  protected:
    void RaiseCompleted() override;
};

}  // namespace detail

// The Completed event of a handle: a handler added after completion runs at once.
template <class T>
class CompletedEvent {
  public:
    explicit CompletedEvent(std::shared_ptr<detail::HandleState<T>> state) : state_(std::move(state)) {}

    template <class F>
    HandlerId Add(F&& fn) {
        if (state_->IsDone()) {
            fn(Handle<T>(state_));
            return 0;
        }
        return state_->completed.Add(std::forward<F>(fn));
    }
    bool Remove(HandlerId id) { return state_->completed.Remove(id); }

  private:
    std::shared_ptr<detail::HandleState<T>> state_;
};

// A shared handle to one asset operation. It stays readable after release. Awaiting it yields the
// result or throws the failure (an AssetLoadError for loads).
template <class T>
class Handle {
  public:
    using Value = typename HandleResult<T>::type;

    Handle() = default;
    explicit Handle(std::shared_ptr<detail::HandleState<T>> state) : state_(std::move(state)) {}

    bool IsValid() const { return static_cast<bool>(state_); }
    bool IsDone() const { return state_ && state_->IsDone(); }
    Status GetStatus() const { return state_ ? state_->status : Status::None; }
    float PercentComplete() const { return state_ ? state_->percent : 0; }
    std::exception_ptr OperationException() const { return state_ ? state_->error : nullptr; }
    const std::string& Address() const { return state_->address; }
    uint64_t Id() const { return state_ ? state_->id : 0; }

    // The result (empty until success).
    template <class U = T>
    requires(!std::is_void_v<U>) Value Result()
    const { return state_ ? state_->value : Value{}; }

    CompletedEvent<T> Completed() const { return CompletedEvent<T>(state_); }

    bool operator==(const Handle& other) const { return state_ == other.state_; }

    auto operator co_await() const { return Awaiter(*this); }

    const std::shared_ptr<detail::HandleState<T>>& State() const { return state_; }

  private:
    class Awaiter {
      public:
        explicit Awaiter(const Handle& h) : handle_(h), inner_(plat::detail::StateOf(Done(h))) {}
        bool await_ready() const noexcept { return inner_.await_ready(); }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) {
            inner_.await_suspend(h);
        }
        auto await_resume() {
            inner_.await_resume();
            if (!handle_.state_) throw InvalidOperationError("awaited an empty asset handle");
            if (handle_.state_->error) std::rethrow_exception(handle_.state_->error);
            if constexpr (!std::is_void_v<T>) return handle_.state_->value;
        }

      private:
        static Task<> Done(const Handle& h) { return h.state_ ? h.state_->done.GetTask() : Task<>(); }
        Handle handle_;
        plat::detail::TaskAwaiter<void> inner_;
    };

    std::shared_ptr<detail::HandleState<T>> state_;
};

namespace detail {

template <class T>
void HandleState<T>::RaiseCompleted() {
    completed.Invoke(Handle<T>(this->shared_from_this()));
}

inline void HandleState<void>::RaiseCompleted() {
    completed.Invoke(Handle<void>(this->shared_from_this()));
}

}  // namespace detail
}  // namespace plat::assets
