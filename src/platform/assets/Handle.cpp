#include "platform/assets/Handle.h"

#include "platform/log/Unhandled.h"

namespace plat::assets::detail {

void HandleCore::Finish(Status result) {
    if (IsDone()) return;
    status = result;
    if (result == Status::Succeeded) percent = 1.0f;
    try {
        RaiseCompleted();
    } catch (...) {
        log::Unhandled("AsyncOperationHandle.Completed", std::current_exception());
    }
    done.TrySetResult();
}

}  // namespace plat::assets::detail
