#pragma once

#include <string_view>

namespace plat::rpc {

// A call's status, numbered as on the wire.
enum class StatusCode {
    Ok = 0,
    Cancelled = 1,
    Unknown = 2,
    InvalidArgument = 3,
    DeadlineExceeded = 4,
    NotFound = 5,
    AlreadyExists = 6,
    PermissionDenied = 7,
    ResourceExhausted = 8,
    FailedPrecondition = 9,
    Aborted = 10,
    OutOfRange = 11,
    Unimplemented = 12,
    Internal = 13,
    Unavailable = 14,
    DataLoss = 15,
    Unauthenticated = 16,
};

// "Ok", "Unavailable"...; "Unknown" for a number outside the list.
std::string_view ToString(StatusCode code);
// A status number from the wire; numbers outside the list read as Unknown.
StatusCode StatusCodeFromNumber(int number);

}  // namespace plat::rpc
