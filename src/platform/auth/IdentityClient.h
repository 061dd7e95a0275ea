#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/async/Task.h"
#include "platform/auth/AuthResult.h"
#include "platform/auth/IdentityWire.h"

namespace plat::auth {

// One call to an identity endpoint: the reply object of a 200, a cancel, or a failure with the endpoint's
// error code (Network when it does not answer, MalformedReply when the answer is not the protocol's).
// Completes on the main thread in a later frame. Outcomes other than success are logged, without bodies.
Task<Result<nlohmann::json>> CallIdentity(std::string endpoint, IdentityOp op, nlohmann::json request);

// The log line of a call that did not succeed: the call's name and the error code, nothing else.
void LogRefusal(IdentityOp op, AuthError error);

}  // namespace plat::auth
