/*
 * Turns status codes and connectivity states into names by table lookup, and wire numbers into
 * status codes, with a fallback for values outside the tables.
 */
#include <array>

#include "platform/rpc/ConnectivityState.h"
#include "platform/rpc/StatusCode.h"

namespace plat::rpc {
namespace {

// Indexed by the enum's number, so the order must follow StatusCode.
constexpr std::array<std::string_view, 17> kStatusNames = {
    "Ok",       "Cancelled",      "Unknown",          "InvalidArgument",   "DeadlineExceeded",
    "NotFound", "AlreadyExists",  "PermissionDenied", "ResourceExhausted", "FailedPrecondition",
    "Aborted",  "OutOfRange",     "Unimplemented",    "Internal",          "Unavailable",
    "DataLoss", "Unauthenticated"};

constexpr std::array<std::string_view, 5> kStateNames = {"Idle", "Connecting", "Ready", "TransientFailure", "Shutdown"};

}  // namespace

std::string_view ToString(StatusCode code) {
    // The cast is unsigned, so a negative value becomes huge and fails the same bound check.
    auto i = static_cast<size_t>(code);
    return i < kStatusNames.size() ? kStatusNames[i] : "Unknown";
}

StatusCode StatusCodeFromNumber(int number) {
    // 14 gives Unavailable; 17 and -1 give Unknown.
    return number >= 0 && number < static_cast<int>(kStatusNames.size()) ? static_cast<StatusCode>(number)
                                                                         : StatusCode::Unknown;
}

std::string_view ToString(ConnectivityState state) {
    auto i = static_cast<size_t>(state);
    return i < kStateNames.size() ? kStateNames[i] : "Shutdown";
}

}  // namespace plat::rpc
