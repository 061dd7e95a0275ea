#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "platform/async/Task.h"
#include "platform/rpc/Channel.h"
#include "platform/rpc/StatusCode.h"

namespace plat::rpc {

struct Reply {
    StatusCode code = StatusCode::Ok;
    std::string message;
    std::string body;  // the reply bytes when code is Ok

    bool IsOk() const { return code == StatusCode::Ok; }
};

// One unary call with raw bytes, no metadata, no deadline, no retry, and no wait for a connection:
// a channel that cannot connect fails with Unavailable at once. The reply comes back in the
// main-thread queue phase. method is the full path, "/Service/Method"; without the leading slash
// it throws ArgumentError.
Task<Reply> UnaryCall(const Channel& channel, std::string method, std::string body);

// Cancels every call in flight and waits up to timeout for their completions to be posted.
// Returns false when some did not come back in time.
bool CancelAllCalls(std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Engine stop: cancels the calls in flight, then shuts every open channel down and joins its monitor.
void StopAll();

}  // namespace plat::rpc
