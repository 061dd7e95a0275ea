#pragma once

#include <memory>
#include <string>
#include <thread>
#include <type_traits>

#include "platform/async/Task.h"
#include "platform/auth/AuthService.h"
#include "platform/time/Time.h"

namespace plat::auth {

// What a game callback learns of an operation: its outcome and where it ran.
struct Seen {
    bool done = false;
    Outcome outcome = Outcome::Failed;
    AuthError error = AuthError::None;
    std::string value;  // the token, or the account id
    int64_t frame = -1;
    std::thread::id thread;
};

template <class T>
Task<> Observe(Task<Result<T>> operation, std::shared_ptr<Seen> seen) {
    auto result = co_await operation;
    seen->outcome = result.outcome;
    seen->error = result.error;
    if constexpr (std::is_same_v<T, std::string>)
        seen->value = result.value;
    else
        seen->value = result.value.uid;
    seen->frame = Time::FrameCount();
    seen->thread = std::this_thread::get_id();
    seen->done = true;
}

inline ProviderRequest SelectAccount(std::string_view providerId) {
    return ProviderRequest{std::string(providerId), {{"prompt", "select_account"}}};
}

}  // namespace plat::auth
