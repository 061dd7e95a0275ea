/*
 * Keeps the process's authentication state in one Runtime and hands out the default service.
 * Default() asks Endpoint() for an address, which starts the in-process emulator when none is
 * configured, and builds a RestAuthService on it. When the app-data root has changed, Default()
 * discards a service it made itself and builds another.
 */
#include "platform/auth/AuthRuntime.h"

#include <filesystem>

#include "platform/auth/GoogleSignInClient.h"
#include "platform/auth/IdentityEmulator.h"
#include "platform/auth/RestAuthService.h"
#include "platform/storage/AppData.h"

namespace plat::auth {
namespace {

// Members are destroyed in reverse order, so at exit the service goes before the emulator it may
// be using.
struct Runtime {
    std::string endpoint;
    std::unique_ptr<IdentityEmulator> emulator;
    std::shared_ptr<AuthService> service;
    std::filesystem::path serviceRoot;  // the app-data root the default service was made for; empty if given
};

Runtime& R() {
    static Runtime r;
    return r;
}

}  // namespace

void AuthRuntime::Configure(std::string identityEndpoint) {
    // Drops the service built on the former endpoint, so the next Default() uses the new one.
    Shutdown();
    R().endpoint = std::move(identityEndpoint);
}

std::string AuthRuntime::Endpoint() {
    auto& r = R();
    if (!r.endpoint.empty()) return r.endpoint;
    if (!r.emulator) {
        auto emulator = std::make_unique<IdentityEmulator>(
            IdentityEmulator::Settings{storage::AppData::Root() / "identity-emulator", std::nullopt, 3600});
        emulator->Start();
        // Stored only after Start() returns, so if that throws, the next call begins again with a
        // new emulator.
        r.emulator = std::move(emulator);
    }
    return r.emulator->Endpoint();
}

AuthService& AuthRuntime::Default() {
    auto& r = R();
    // An empty serviceRoot marks a service given through SetDefault(), which a root change does
    // not replace.
    if (r.service && !r.serviceRoot.empty() && r.serviceRoot != storage::AppData::Root()) {
        r.service.reset();
        if (r.endpoint.empty()) r.emulator.reset();
    }
    if (!r.service) {
        r.service = std::make_shared<RestAuthService>(RestAuthService::Settings{Endpoint(), {}, {}});
        r.serviceRoot = storage::AppData::Root();
    }
    return *r.service;
}

void AuthRuntime::SetDefault(std::shared_ptr<AuthService> service) {
    auto& r = R();
    r.service = std::move(service);
    r.serviceRoot.clear();
}

void AuthRuntime::Shutdown() {
    auto& r = R();
    r.service.reset();
    r.serviceRoot.clear();
    r.emulator.reset();
    GoogleSignInClient::Reset();
}

AuthService& AuthService::DefaultInstance() {
    return AuthRuntime::Default();
}

std::string_view ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "UnavailableOther";
}

}  // namespace plat::auth
