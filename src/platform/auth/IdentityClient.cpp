/*
 * Posts one JSON request to an identity endpoint and sorts the answer into a success, a cancel or
 * a failure. The route table supplies the path and log name, a 200 must hold a JSON object, and
 * other statuses are read as an ErrorReply. Outcomes other than success pass through Refused,
 * which logs the code before building the result.
 */
#include "platform/auth/IdentityClient.h"

#include <fmt/format.h>

#include "platform/auth/JsonFields.h"
#include "platform/http/HttpClient.h"
#include "platform/log/Log.h"

namespace plat::auth {
namespace {

constexpr size_t kReplyLimit = 1 << 20;

using R = Result<nlohmann::json>;

// A Cancelled code becomes a cancel rather than a failure, so callers can tell a player who backed
// out from an error.
R Refused(IdentityOp op, AuthError error, std::string message) {
    LogRefusal(op, error);
    if (error == AuthError::Cancelled) return R::Cancel(std::move(message));
    return R::Failure(error, std::move(message));
}

}  // namespace

void LogRefusal(IdentityOp op, AuthError error) {
    log::Warning(fmt::format("auth: {} {}: {}", RouteOf(op).name,
                             error == AuthError::Cancelled ? "cancelled" : "failed", ErrorCode(error)));
}

Task<Result<nlohmann::json>> CallIdentity(std::string endpoint, IdentityOp op, nlohmann::json request) {
    const auto& route = RouteOf(op);
    http::Options options;
    options.maxBodyBytes = kReplyLimit;
    // The body carries tokens: it goes to the configured endpoint and nowhere else.
    options.followRedirects = false;
    // The route's path brings its own leading slash.
    auto url = endpoint + std::string(route.path);
    auto text = request.dump();
    std::string type = "application/json";
    auto response = co_await http::Post(std::move(url), std::move(text), std::move(type), std::move(options));
    if (!response.error.empty()) co_return Refused(op, AuthError::Network, "the identity endpoint cannot be reached");
    // Text that is not JSON becomes a discarded value, which is not an object, so both branches
    // below end in MalformedReply.
    auto body = nlohmann::json::parse(response.body, nullptr, false);
    if (response.status == 200) {
        if (body.is_object()) {
            log::Debug(fmt::format("auth: {} succeeded", route.name));
            co_return R::Success(std::move(body));
        }
        co_return Refused(op, AuthError::MalformedReply, "the identity endpoint's answer is not an object");
    }
    ErrorReply error;
    if (!FromJson(body, error) || error.code.empty())
        co_return Refused(op, AuthError::MalformedReply, fmt::format("HTTP {}", response.status));
    co_return Refused(op, ErrorFromCode(error.code), error.message);
}

}  // namespace plat::auth
