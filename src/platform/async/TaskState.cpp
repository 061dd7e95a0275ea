/*
 * Covers how a task state fails, is abandoned and takes callbacks. OnDone runs a callback at once
 * on a finished state, reports abandonment at once on an abandoned one, and otherwise queues the
 * pair as a node owned by the wait list. SetError only records the failure; waiters run when
 * CompleteWaiters is called after it.
 */
#include "platform/async/TaskState.h"

#include "platform/log/Unhandled.h"

namespace plat::detail {
namespace {

class CallbackNode final : public WaitNode {
  public:
    CallbackNode(std::function<void()> done, std::function<std::optional<OwnerRef>()> abandoned)
        : done_(std::move(done)), abandoned_(std::move(abandoned)) {}
    void OnCompleted() override {
        // An exception stopped here cannot leave CompleteAll halfway, so the later waiters still
        // run and this node is still deleted.
        try {
            done_();
        } catch (...) {
            log::Unhandled("task continuation", std::current_exception());
        }
    }
    std::optional<OwnerRef> OnAbandoned() override { return abandoned_ ? abandoned_() : std::nullopt; }

  private:
    std::function<void()> done_;
    std::function<std::optional<OwnerRef>()> abandoned_;
};

}  // namespace

void TaskStateBase::LogUnobserved() const {
    log::Unhandled("task", error_);
}

void TaskStateBase::OnDone(std::function<void()> onDone, std::function<std::optional<OwnerRef>()> onAbandoned) {
    if (IsDone()) {
        onDone();
        return;
    }
    if (abandoned_) {
        if (onAbandoned) onAbandoned();
        return;
    }
    waiters_.PushOwned(std::make_unique<CallbackNode>(std::move(onDone), std::move(onAbandoned)));
}

void TaskStateBase::SetError(std::exception_ptr e) {
    error_ = std::move(e);
    status_ = Status::Faulted;
}

std::optional<OwnerRef> TaskStateBase::Abandon() {
    if (IsDone()) return std::nullopt;
    // Set before the waiters are told, so that a waiter added during those calls is abandoned at
    // once instead of being linked.
    abandoned_ = true;
    return waiters_.AbandonAll();
}

}  // namespace plat::detail
