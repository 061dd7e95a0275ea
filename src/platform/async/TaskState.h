#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "platform/async/WaitList.h"
#include "platform/base/Error.h"

namespace plat::detail {

// The shared result of a task: status, value or failure, and who waits for it.
// A failure that nobody observed is logged when the last handle goes.
class TaskStateBase {
  public:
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

  protected:
    void MarkSucceeded() { status_ = Status::Succeeded; }

  private:
    void LogUnobserved() const;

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

}  // namespace plat::detail
