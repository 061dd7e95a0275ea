/*
 * Ends an asset operation by recording its status, running the Completed handlers and then waking
 * the awaiters through `done`.
 */
#include "platform/assets/Handle.h"

#include "platform/log/Unhandled.h"

namespace plat::assets::detail {

void HandleCore::Finish(Status result) {
    if (IsDone()) return;
    // Set before the handlers run, so a handler that calls Finish again returns at the check
    // above.
    status = result;
    if (result == Status::Succeeded) percent = 1.0f;
    try {
        RaiseCompleted();
    } catch (...) {
        log::Unhandled("AsyncOperationHandle.Completed", std::current_exception());
    }
    done.TrySetResult();
}

void HandleCore::Fail(std::exception_ptr failure) {
    error = std::move(failure);
    Finish(Status::Failed);
}

}  // namespace plat::assets::detail
