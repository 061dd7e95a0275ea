#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/auth/AuthService.h"
#include "platform/auth/IdentityWire.h"
#include "platform/storage/KeyProvider.h"

namespace plat::auth {

// How the emulator answers a call: as usual, as if the player cancelled, with an error code, or as usual but
// with an empty ID token.
struct Scripted {
    enum class Kind { Succeed, Cancel, Fail, EmptyToken };
    Kind kind = Kind::Succeed;
    AuthError error = AuthError::Internal;

    static Scripted Succeed() { return {}; }
    static Scripted Cancel() { return {Kind::Cancel, AuthError::Cancelled}; }
    static Scripted Fail(AuthError error = AuthError::Internal) { return {Kind::Fail, error}; }
    static Scripted EmptyToken() { return {Kind::EmptyToken, AuthError::None}; }
};

// A loopback stand-in for the identity endpoint and for the providers behind it. It keeps its accounts in
// <dataFolder>/accounts.json and signs ID tokens with HMAC-SHA256 under a key made once per data folder
// (<dataFolder>/signing.key, mode 0600) unless one is given. Scripting and inspection work from any thread.
class IdentityEmulator {
  public:
    struct Settings {
        std::filesystem::path dataFolder;
        std::optional<storage::SaveKey> signingKey;
        int64_t tokenLifetimeSeconds = 3600;
    };

    struct RecordedRequest {
        IdentityOp op;
        nlohmann::json body;  // holds tokens: for assertions, never for logs
    };

    explicit IdentityEmulator(Settings settings);
    ~IdentityEmulator();
    IdentityEmulator(const IdentityEmulator&) = delete;
    IdentityEmulator& operator=(const IdentityEmulator&) = delete;

    // Serves on 127.0.0.1, on an ephemeral port, from a thread of its own. Throws plat::Error when it cannot.
    void Start();
    // Held replies are let go first. Also done by the destructor.
    void Stop();
    bool IsRunning() const;
    int Port() const;
    std::string Endpoint() const;

    // The outcome of the interactive flows of one provider (sign-in and link with the provider, and the
    // provider's own sign-in client) until changed.
    void SetProviderOutcome(std::string_view providerId, Scripted outcome);
    // The identity the player picks at the provider; by default "player@<providerId>".
    void SetProviderSubject(std::string_view providerId, std::string subject);
    // The next call of op answers so; queued scripts are used in order and win over the provider's outcome.
    void ScriptNext(IdentityOp op, Scripted outcome);
    void ClearScripts();
    // While held, replies wait (for tests of what happens while a call is outstanding).
    void Hold();
    void Release();

    std::vector<RecordedRequest> Requests() const;
    int RequestCount(IdentityOp op) const;
    int AccountCount() const;
    std::optional<UserInfo> FindAccount(std::string_view uid) const;
    std::optional<UserInfo> FindAccountByProvider(std::string_view providerId, std::string_view subject) const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace plat::auth
