/*
 * Runs an identity emulator for the test and points the authentication runtime at its endpoint.
 * The emulator starts with the double and is replaced by Restart. On engine stop, held replies are
 * released first; afterwards the endpoint is cleared and the emulator destroyed.
 */
#include "tests/support/IdentityDouble.h"

#include "platform/auth/AuthRuntime.h"
#include "platform/storage/AppData.h"

namespace plat::testing {

IdentityDouble& EngineFixture::Identity() {
    return Extension<IdentityDouble>();
}

IdentityDouble::IdentityDouble() {
    StartEmulator();
}

IdentityDouble::~IdentityDouble() {
    auth::AuthRuntime::Configure({});
}

auth::AuthService& IdentityDouble::Service() {
    return auth::AuthService::DefaultInstance();
}

void IdentityDouble::StartEmulator() {
    // The old emulator goes first, because the new one uses the same data folder.
    emulator_.reset();
    emulator_ = std::make_unique<auth::IdentityEmulator>(
        auth::IdentityEmulator::Settings{storage::AppData::Root() / "identity-emulator", std::nullopt, 3600});
    emulator_->Start();
    auth::AuthRuntime::Configure(emulator_->Endpoint());
}

void IdentityDouble::Restart() {
    auth::AuthRuntime::Shutdown();
    StartEmulator();
}

// Held replies are let go so that workers waiting on them can be joined.
void IdentityDouble::BeforeStop() {
    emulator_->Release();
}

void IdentityDouble::AfterStop() {
    auth::AuthRuntime::Configure({});
    emulator_.reset();
}

}  // namespace plat::testing
