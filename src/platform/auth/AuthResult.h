#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace plat::auth {

enum class Outcome { Succeeded, Cancelled, Failed };

// Why an operation did not succeed. Each has one code on the wire of the identity endpoint.
enum class AuthError {
    None,
    Cancelled,
    Network,
    MalformedReply,
    NoSignedInUser,
    NotConfigured,
    InvalidRequest,
    InvalidCredential,
    InvalidIdToken,
    InvalidRefreshToken,
    UserNotFound,
    CredentialAlreadyInUse,
    ProviderAlreadyLinked,
    NoSuchProvider,
    Internal,
};

std::string_view ErrorCode(AuthError error);
// Unknown codes read as Internal.
AuthError ErrorFromCode(std::string_view code);

// The outcome of one operation. The message is for logs and never holds a token or an account id.
template <class T>
struct Result {
    Outcome outcome = Outcome::Failed;
    T value{};
    AuthError error = AuthError::None;
    std::string message;

    bool IsSucceeded() const { return outcome == Outcome::Succeeded; }
    bool IsCancelled() const { return outcome == Outcome::Cancelled; }
    bool IsFailed() const { return outcome == Outcome::Failed; }

    static Result Success(T v) { return Result{Outcome::Succeeded, std::move(v), AuthError::None, {}}; }
    static Result Cancel(std::string message = "cancelled") {
        return Result{Outcome::Cancelled, T{}, AuthError::Cancelled, std::move(message)};
    }
    static Result Failure(AuthError error, std::string message) {
        return Result{Outcome::Failed, T{}, error, std::move(message)};
    }
    // Carries another operation's cancel or failure over.
    template <class U>
    static Result From(const Result<U>& other) {
        return Result{other.outcome, T{}, other.error, other.message};
    }
};

}  // namespace plat::auth
