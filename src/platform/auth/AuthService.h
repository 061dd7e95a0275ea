#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/Task.h"
#include "platform/auth/AuthResult.h"
#include "platform/auth/Credential.h"
#include "platform/base/Event.h"

namespace plat::auth {

// The signed-in account as the device knows it. An account is anonymous while no provider is linked.
struct UserInfo {
    std::string uid;
    bool isAnonymous = true;
    std::vector<std::string> providerIds;

    bool operator==(const UserInfo&) const = default;
};

enum class DependencyStatus {
    Available,
    UnavailableInvalid,  // the identity endpoint setting is not an http(s) address
    UnavailableOther,    // the endpoint does not answer, or the account store cannot be repaired
};

std::string_view ToString(DependencyStatus status);

// The authentication service. Main thread only. Every operation completes, and StateChanged is raised,
// on the main thread in a later frame than the call, so a handler only sets flags for the frame loop.
// Tokens, account ids and credentials never reach the log.
class AuthService {
  public:
    virtual ~AuthService() = default;

    // The process's service (see AuthRuntime for its settings).
    static AuthService& DefaultInstance();

    // Checks the endpoint and the saved account; a saved account that cannot be read is set aside.
    virtual Task<DependencyStatus> CheckAndFixDependencies() = 0;

    virtual std::optional<UserInfo> CurrentUser() const = 0;
    // Raised when the signed-in account changes: a sign-in to another account, or a sign-out.
    virtual Event<>& StateChanged() = 0;

    // With an anonymous account signed in, that account; otherwise a new anonymous account.
    virtual Task<Result<UserInfo>> SignInAnonymously() = 0;
    // The current account's ID token; a cached one unless forceRefresh or close to its expiry.
    virtual Task<Result<std::string>> GetIdToken(bool forceRefresh) = 0;
    // The account linked to the credential's identity; a new account when none is.
    virtual Task<Result<UserInfo>> SignInWithCredential(Credential credential) = 0;
    virtual Task<Result<UserInfo>> SignInWithProvider(ProviderRequest request) = 0;

    // Links a provider identity to the current account.
    virtual Task<Result<UserInfo>> LinkWithProvider(ProviderRequest request) = 0;
    virtual Task<Result<UserInfo>> LinkWithCredential(Credential credential) = 0;
    virtual Task<Result<UserInfo>> Unlink(std::string providerId) = 0;

    // Forgets the account on this device at once; StateChanged follows in the next frame.
    virtual void SignOut() = 0;
};

}  // namespace plat::auth
