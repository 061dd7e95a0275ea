#pragma once

#include <optional>
#include <string>

#include "platform/async/Task.h"
#include "platform/auth/AuthResult.h"

namespace plat::auth {

struct GoogleSignInConfiguration {
    std::string webClientId;
    bool requestIdToken = false;
};

// Google's own sign-in client: the player picks a Google account and the client hands back its ID token,
// to be turned into a credential for the authentication service. Headless, the identity endpoint stands in
// for Google. The configuration is process-wide. Main thread only; completes in a later frame.
class GoogleSignInClient {
  public:
    static void Configure(GoogleSignInConfiguration configuration);
    static const std::optional<GoogleSignInConfiguration>& Configuration();
    // The ID token of the account picked; empty when the configuration does not ask for one. Fails with
    // NotConfigured before Configure.
    static Task<Result<std::string>> SignIn();
    static void Reset();
};

}  // namespace plat::auth
