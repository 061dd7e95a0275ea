#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Fields.h"

namespace plat::auth {

// The JSON protocol between the service's client and an identity endpoint: every call is a POST of one
// request object to its path, answered by 200 with the reply object, or by 4xx/5xx with an ErrorReply.
enum class IdentityOp {
    Health,
    SignUp,
    Refresh,
    SignInWithCredential,
    SignInWithProvider,
    LinkWithProvider,
    LinkWithCredential,
    Unlink,
    ProviderToken,
};

struct IdentityRoute {
    IdentityOp op;
    std::string_view path;
    std::string_view name;  // for logs
};

inline constexpr std::array<IdentityRoute, 9> kIdentityRoutes{{
    {IdentityOp::Health, "/v1/health", "health"},
    {IdentityOp::SignUp, "/v1/signup", "anonymous sign-in"},
    {IdentityOp::Refresh, "/v1/token", "token refresh"},
    {IdentityOp::SignInWithCredential, "/v1/signin/credential", "sign-in with a credential"},
    {IdentityOp::SignInWithProvider, "/v1/signin/provider", "sign-in with a provider"},
    {IdentityOp::LinkWithProvider, "/v1/link/provider", "link with a provider"},
    {IdentityOp::LinkWithCredential, "/v1/link/credential", "link with a credential"},
    {IdentityOp::Unlink, "/v1/unlink", "unlink"},
    {IdentityOp::ProviderToken, "/v1/provider/token", "provider sign-in"},
}};

constexpr const IdentityRoute& RouteOf(IdentityOp op) {
    for (auto& r : kIdentityRoutes)
        if (r.op == op) return r;
    return kIdentityRoutes[0];
}

// Health and sign-up requests carry an empty object.
struct HealthReply {
    std::string status;
    VD_FIELDS(HealthReply, status)
};

struct RefreshRequest {
    std::string refreshToken;
    VD_FIELDS(RefreshRequest, refreshToken)
};

// idToken is the current account's for a link, empty for a sign-in.
struct CredentialRequest {
    std::string idToken;
    std::string providerId;
    std::string providerToken;
    std::string accessToken;
    VD_FIELDS(CredentialRequest, idToken, providerId, providerToken, accessToken)
};

struct ProviderFlowRequest {
    std::string idToken;
    std::string providerId;
    std::map<std::string, std::string> customParameters;
    VD_FIELDS(ProviderFlowRequest, idToken, providerId, customParameters)
};

struct UnlinkRequest {
    std::string idToken;
    std::string providerId;
    VD_FIELDS(UnlinkRequest, idToken, providerId)
};

// A provider's own sign-in client (Google's): the identity chosen at the provider, as a provider token.
struct ProviderTokenRequest {
    std::string providerId;
    std::string clientId;
    bool requestIdToken = false;
    VD_FIELDS(ProviderTokenRequest, providerId, clientId, requestIdToken)
};

struct ProviderTokenReply {
    std::string idToken;
    VD_FIELDS(ProviderTokenReply, idToken)
};

// Every sign-in, refresh, link and unlink answers with the account and its tokens.
struct AccountReply {
    std::string uid;
    bool isAnonymous = true;
    std::vector<std::string> providerIds;
    std::string idToken;
    std::string refreshToken;
    int64_t expiresIn = 0;  // seconds
    VD_FIELDS(AccountReply, uid, isAnonymous, providerIds, idToken, refreshToken, expiresIn)
};

struct ErrorReply {
    std::string code;
    std::string message;
    VD_FIELDS(ErrorReply, code, message)
};

}  // namespace plat::auth
