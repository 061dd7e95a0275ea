#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/auth/AuthService.h"
#include "platform/auth/IdentityEmulator.h"
#include "tests/support/EngineFixture.h"

namespace plat::testing {

// The identity emulator of one test (data under <appdata>/identity-emulator), with the default authentication
// service and the Google sign-in client pointed at it. Made by the fixture's Identity().
class IdentityDouble : public FixtureExtension {
  public:
    IdentityDouble();
    ~IdentityDouble() override;

    auth::IdentityEmulator& Emulator() { return *emulator_; }
    auth::AuthService& Service();
    // A new emulator on the same data, and a new default service on the same app data: the identity server
    // and the app both restarted.
    void Restart();

    void SetProviderOutcome(std::string_view providerId, auth::Scripted outcome) {
        emulator_->SetProviderOutcome(providerId, outcome);
    }
    void SetProviderSubject(std::string_view providerId, std::string subject) {
        emulator_->SetProviderSubject(providerId, std::move(subject));
    }
    void ScriptNext(auth::IdentityOp op, auth::Scripted outcome) { emulator_->ScriptNext(op, outcome); }
    void Hold() { emulator_->Hold(); }
    void Release() { emulator_->Release(); }
    std::vector<auth::IdentityEmulator::RecordedRequest> Requests() const { return emulator_->Requests(); }
    int RequestCount(auth::IdentityOp op) const { return emulator_->RequestCount(op); }
    int AccountCount() const { return emulator_->AccountCount(); }
    std::optional<auth::UserInfo> FindAccount(std::string_view uid) const { return emulator_->FindAccount(uid); }

    void BeforeStop() override;
    void AfterStop() override;

  private:
    void StartEmulator();

    std::unique_ptr<auth::IdentityEmulator> emulator_;
};

}  // namespace plat::testing
