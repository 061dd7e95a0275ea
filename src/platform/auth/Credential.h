#pragma once

#include <map>
#include <string>
#include <string_view>

namespace plat::auth {

// The service's provider ids, as they appear in an account's provider list.
inline constexpr std::string_view kGoogleProviderId = "google.com";
inline constexpr std::string_view kAppleProviderId = "apple.com";
inline constexpr std::string_view kTwitterProviderId = "twitter.com";

// Proof of an identity at a provider, obtained by that provider's own sign-in client.
struct Credential {
    std::string providerId;
    std::string idToken;
    std::string accessToken;
};

struct GoogleAuthProvider {
    static Credential GetCredential(std::string idToken, std::string accessToken = {}) {
        return Credential{std::string(kGoogleProviderId), std::move(idToken), std::move(accessToken)};
    }
};

// An interactive sign-in at a provider, run by the service itself.
struct ProviderRequest {
    std::string id;
    std::map<std::string, std::string> customParameters;
};

}  // namespace plat::auth
