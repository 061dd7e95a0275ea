#pragma once

#include <memory>
#include <string>

#include "platform/auth/AuthService.h"

namespace plat::auth {

class IdentityEmulator;

// The process's authentication settings and its default service. Main thread only.
class AuthRuntime {
  public:
    // The identity endpoint (a setting). Empty: an identity emulator runs in-process on loopback, keeping its
    // accounts under <appdata>/identity-emulator so they survive a restart.
    static void Configure(std::string identityEndpoint);
    // The configured endpoint, or the in-process emulator's (started on first use).
    static std::string Endpoint();
    // A RestAuthService on Endpoint(), made on first use and made anew when the app-data root has changed.
    static AuthService& Default();
    // Puts another service in place of the default (the test fixture's).
    static void SetDefault(std::shared_ptr<AuthService> service);
    // Drops the default service, stops the in-process emulator and forgets the Google client's configuration.
    static void Shutdown();
};

}  // namespace plat::auth
