/*
 * Turns each AuthError into its wire code and back by scanning one shared table, so the two
 * directions agree as long as each value and each code has a single row.
 */
#include <array>
#include <utility>

#include "platform/auth/AuthResult.h"

namespace plat::auth {
namespace {

// The count must match the rows: a larger one would pad the array with {None, ""}, and an empty
// code would then read as None instead of Internal.
constexpr std::array<std::pair<AuthError, std::string_view>, 15> kCodes{{
    {AuthError::None, "none"},
    {AuthError::Cancelled, "cancelled"},
    {AuthError::Network, "network-error"},
    {AuthError::MalformedReply, "malformed-reply"},
    {AuthError::NoSignedInUser, "no-signed-in-user"},
    {AuthError::NotConfigured, "not-configured"},
    {AuthError::InvalidRequest, "invalid-request"},
    {AuthError::InvalidCredential, "invalid-credential"},
    {AuthError::InvalidIdToken, "invalid-id-token"},
    {AuthError::InvalidRefreshToken, "invalid-refresh-token"},
    {AuthError::UserNotFound, "user-not-found"},
    {AuthError::CredentialAlreadyInUse, "credential-already-in-use"},
    {AuthError::ProviderAlreadyLinked, "provider-already-linked"},
    {AuthError::NoSuchProvider, "no-such-provider"},
    {AuthError::Internal, "internal-error"},
}};

}  // namespace

std::string_view ErrorCode(AuthError error) {
    for (auto& [e, code] : kCodes)
        if (e == error) return code;
    // Reached only by a value that has no row in the table.
    return "internal-error";
}

AuthError ErrorFromCode(std::string_view code) {
    for (auto& [e, c] : kCodes)
        if (c == code) return e;
    return AuthError::Internal;
}

}  // namespace plat::auth
