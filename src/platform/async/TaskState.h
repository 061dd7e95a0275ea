#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/Pool.h"
#include "platform/async/WaitList.h"
#include "platform/base/Error.h"

namespace plat::detail {

// The shared result of a task: status, value or failure, and who waits for it.
// A failure that nobody observed is logged when the last handle goes. Handles count it without
// atomics: a task is made, awaited and dropped on the main thread only (work on other threads
// reaches it through the main-thread queue).
class TaskStateBase {
  public:
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }

    enum class Status : uint8_t { Pending, Succeeded, Faulted };

    TaskStateBase() : id_(++s_nextId) {}
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() {
        if (status_ == Status::Faulted && !observed_) LogUnobserved();
    }

    bool IsDone() const { return status_ != Status::Pending; }
    bool IsFaulted() const { return status_ == Status::Faulted; }
    bool IsAbandoned() const { return abandoned_; }
    uint64_t Id() const { return id_; }

    // Marks the failure as observed.
    std::exception_ptr Exception() {
        observed_ = true;
        return error_;
    }
    void RethrowIfFaulted() {
        if (status_ == Status::Faulted) {
            observed_ = true;
            std::rethrow_exception(error_);
        }
    }

    // A pending state links the node; an abandoned one abandons it at once.
    void AddWaiter(WaitNode& node) {
        if (abandoned_) {
            node.OnAbandoned();
            return;
        }
        waiters_.Push(node);
    }
    // Runs onDone once the state completes (at once if it has), or onAbandoned if it never will.
    void OnDone(std::function<void()> onDone, std::function<std::optional<OwnerRef>()> onAbandoned);

    void SetError(std::exception_ptr e);
    void CompleteWaiters() { waiters_.CompleteAll(); }
    std::optional<OwnerRef> Abandon();

    void Retain() noexcept { ++refs_; }
    void Release() noexcept {
        if (--refs_ == 0) delete this;
    }

  protected:
    void MarkSucceeded() { status_ = Status::Succeeded; }

  private:
    void LogUnobserved() const;

    uint32_t refs_ = 0;

    static inline uint64_t s_nextId = 0;
    WaitList waiters_;
    std::exception_ptr error_;
    uint64_t id_;
    Status status_ = Status::Pending;
    bool abandoned_ = false;
    bool observed_ = false;
};

template <class T>
class TaskState final : public TaskStateBase {
  public:
    template <class U>
    void SetValue(U&& v) {
        value_.emplace(std::forward<U>(v));
        MarkSucceeded();
    }
    const T& Value() {
        RethrowIfFaulted();
        if (!value_) throw InvalidOperationError("the task has not completed");
        return *value_;
    }

  private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
  public:
    void SetValue() { MarkSucceeded(); }
    void Value() {
        RethrowIfFaulted();
        if (!IsDone()) throw InvalidOperationError("the task has not completed");
    }
};

// A counted handle to a task state.
template <class S>
class StateRef {
  public:
    StateRef() = default;
    StateRef(std::nullptr_t) {}  // NOLINT: as a null pointer
    explicit StateRef(S* p) noexcept : p_(p) {
        if (p_) p_->Retain();
    }
    StateRef(const StateRef& other) noexcept : StateRef(other.p_) {}
    StateRef(StateRef&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, S*> StateRef(const StateRef<U>& other)
    noexcept  // NOLINT: upcast
        : StateRef(other.get()) {}
    template <class U>
    requires std::is_convertible_v<U*, S*> StateRef(StateRef<U>&& other)
    noexcept  // NOLINT: upcast
        : p_(other.Leak()) {}
    StateRef& operator=(StateRef other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    ~StateRef() {
        if (p_) p_->Release();
    }

    S* get() const noexcept { return p_; }
    S* operator->() const noexcept { return p_; }
    S& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool operator==(const StateRef& other) const noexcept { return p_ == other.p_; }
    // Gives the count up to the caller.
    S* Leak() noexcept { return std::exchange(p_, nullptr); }

  private:
    S* p_ = nullptr;
};

template <class S>
StateRef<S> MakeState() {
    return StateRef<S>(new S());
}

}  // namespace plat::detail
