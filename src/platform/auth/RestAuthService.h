#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/auth/AuthService.h"

namespace plat::auth {

// The service as a client of an identity endpoint over HTTP (JSON). The signed-in account (its id and refresh
// token) is kept sealed in an account store of its own in the app's data folder, so it survives a restart;
// ID tokens are kept in memory only.
class RestAuthService final : public AuthService {
  public:
    struct Settings {
        std::string endpoint;                // "http://host:port"
        std::filesystem::path accountStore;  // empty: <appdata>/auth.db
        std::filesystem::path keyFile;       // empty: <appdata>/auth.key
    };

    explicit RestAuthService(Settings settings);
    ~RestAuthService() override;

    Task<DependencyStatus> CheckAndFixDependencies() override;
    std::optional<UserInfo> CurrentUser() const override;
    Event<>& StateChanged() override;
    Task<Result<UserInfo>> SignInAnonymously() override;
    Task<Result<std::string>> GetIdToken(bool forceRefresh) override;
    Task<Result<UserInfo>> SignInWithCredential(Credential credential) override;
    Task<Result<UserInfo>> SignInWithProvider(ProviderRequest request) override;
    Task<Result<UserInfo>> LinkWithProvider(ProviderRequest request) override;
    Task<Result<UserInfo>> LinkWithCredential(Credential credential) override;
    Task<Result<UserInfo>> Unlink(std::string providerId) override;
    void SignOut() override;

    struct State;

  private:
    // Shared with the operations in flight, which may outlive the service.
    std::shared_ptr<State> state_;
};

}  // namespace plat::auth
