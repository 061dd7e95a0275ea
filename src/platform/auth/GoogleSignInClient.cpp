/*
 * Turns one ProviderToken call to the identity endpoint into a Google ID token. Configure stores
 * the process-wide settings that SignIn checks first: without them it yields a NotConfigured
 * failure, otherwise it hands a copy to Run, which sends the request and reads the token out of
 * the reply. Reset empties the settings again.
 */
#include "platform/auth/GoogleSignInClient.h"

#include "platform/async/Delay.h"
#include "platform/auth/AuthRuntime.h"
#include "platform/auth/Credential.h"
#include "platform/auth/IdentityClient.h"
#include "platform/auth/JsonFields.h"
#include "platform/log/Log.h"

namespace plat::auth {
namespace {

std::optional<GoogleSignInConfiguration>& Config() {
    static std::optional<GoogleSignInConfiguration> config;
    return config;
}

Task<Result<std::string>> Run(std::string endpoint, GoogleSignInConfiguration config) {
    using R = Result<std::string>;
    ProviderTokenRequest request{std::string(kGoogleProviderId), std::move(config.webClientId), config.requestIdToken};
    auto body = ToJson(request);
    auto reply = co_await CallIdentity(std::move(endpoint), IdentityOp::ProviderToken, std::move(body));
    // CallIdentity has already logged this refusal, so it is passed on without a second log line.
    if (!reply.IsSucceeded()) co_return R::From(reply);
    ProviderTokenReply token;
    // A missing idToken key still parses and leaves the string empty, which counts as success;
    // only a field of the wrong type fails here.
    if (!FromJson(reply.value, token)) {
        log::Warning("auth: the Google sign-in answered with a malformed reply");
        co_return R::Failure(AuthError::MalformedReply, "malformed provider reply");
    }
    co_return R::Success(std::move(token.idToken));
}

Task<Result<std::string>> NotConfigured() {
    log::Warning("auth: Google sign-in started before it was configured");
    co_await NextFrame();
    co_return Result<std::string>::Failure(AuthError::NotConfigured, "the Google sign-in client is not configured");
}

}  // namespace

void GoogleSignInClient::Configure(GoogleSignInConfiguration configuration) {
    Config() = std::move(configuration);
}

const std::optional<GoogleSignInConfiguration>& GoogleSignInClient::Configuration() {
    return Config();
}

Task<Result<std::string>> GoogleSignInClient::SignIn() {
    if (!Config()) return NotConfigured();
    // The settings are copied into the call, so a later Configure or Reset does not touch a
    // sign-in under way.
    return Run(AuthRuntime::Endpoint(), *Config());
}

void GoogleSignInClient::Reset() {
    Config().reset();
}

}  // namespace plat::auth
