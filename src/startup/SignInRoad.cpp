#include "startup/SignInRoad.h"

#include <fmt/format.h>

#include <cstdio>
#include <exception>
#include <optional>

#include "data/player/UserManager.h"
#include "net/AccountService.h"
#include "net/GameTime.h"
#include "net/LoginSnapshot.h"
#include "net/Result.h"
#include "net/StoreService.h"
#include "platform/assets/Resources.h"
#include "platform/auth/AuthService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/log/Log.h"
#include "startup/AuthErrorPopup.h"
#include "startup/PlayerSummary.h"

namespace {

using End = SignInRoad::End;

constexpr auto kRejectedToken = static_cast<std::int32_t>(Result::AuthTokenMissMatch);

// The title's start-up check: maintenance first, then the exact version.
plat::Task<End> CheckVersion() {
    auto call = Service::StartUp();
    const auto res = co_await call;
    if (UserManager::IsMaintenance) co_return End::Maintenance;
    if (!res) co_return End::NoStartUp;
    if (res->Version != plat::Application::Version()) co_return End::NewVersion;
    co_return End::SignedIn;
}

// The anonymous sign-in, unless a linked account is signed in already; then the current user's ID token.
// A failed token request is logged and the road goes on with an empty token.
plat::Task<std::string> IdToken(plat::auth::AuthService& auth) {
    const auto user = auth.CurrentUser();
    if (!user || user->isAnonymous) {
        auto signIn = auth.SignInAnonymously();
        const auto signedIn = co_await signIn;
        if (!signedIn.IsSucceeded()) plat::log::Error(fmt::format("SignInAnonymously: {}", signedIn.message));
    }
    if (!auth.CurrentUser()) co_return std::string();
    auto request = auth.GetIdToken(true);
    auto token = co_await request;
    if (!token.IsSucceeded()) plat::log::Error(fmt::format("GetIdToken: {}", token.message));
    co_return std::move(token.value);
}

// Placed under "Canvas" without its opening step; its own button leads on.
void OpenAuthErrorPopup() {
    const auto prefab = plat::assets::Resources::Load<plat::Template>(AuthErrorPopup::kResourcePath);
    if (prefab) {
        const auto canvas = plat::GameObject::Find("Canvas");
        plat::Instantiate(*prefab, canvas ? canvas->GetTransform() : plat::Ref<plat::Transform>());
    } else {
        plat::log::Error(fmt::format("{} is not registered", AuthErrorPopup::kResourcePath));
    }
    plat::log::Info("無効なセッションです。");
    plat::log::Info("ポップアップ表示");
}

// The server sign-in. Only an answer of 0 that carries its record signs the player in: a success without
// the record, or a positive code, would otherwise leave the player half signed in.
plat::Task<End> Authenticate(std::string idToken) {
    auto call = Service::Auth1(std::move(idToken));
    const auto [res, code] = co_await call;
    if (code == kRejectedToken) {
        OpenAuthErrorPopup();
        co_return End::Rejected;
    }
    if (code != 0 || !res) {
        plat::log::Error(code < 0 ? "Auth:その他エラー" : fmt::format("Auth: sign-in failed with result {}", code));
        co_return End::AuthFailed;
    }
    UserManager::IsAuth = true;
    UserManager::UserSN = res->UserSN;
    UserManager::Kiyaku = res->Kiyaku;
    UserManager::IsName = res->IsName;
    co_return End::SignedIn;
}

// The terms popup's OK and the name popup's OK of a first run; their answers are not looked at.
plat::Task<> FirstRun(std::string playerName) {
    if (UserManager::Kiyaku == 0) {
        auto kiyaku = Service::KiyakuUp(1);
        co_await kiyaku;
    }
    if (!UserManager::IsName) {
        auto change = Service::PlayerNameChange(std::move(playerName));
        co_await change;
        auto up = Service::PlayerNameUp();
        co_await up;
    }
}

// The title's game start: the snapshot into the player state, then the stone balance.
plat::Task<End> GameStart() {
    auto start = Service::Start();
    const auto snapshot = co_await start;
    if (!snapshot) co_return End::NoSnapshot;
    LoginSnapshot::Store(*snapshot);
    auto balanceCall = Service::BalanceGet();
    const auto balance = co_await balanceCall;
    if (!balance) co_return End::NoBalance;
    UserManager::RealCash = balance->RealCash;
    UserManager::BonusCash = balance->BonusCash;
    co_return End::SignedIn;
}

}  // namespace

plat::Task<End> SignInRoad::Run(std::string playerName) {
    UserManager::Clear();
    auto& auth = plat::auth::AuthService::DefaultInstance();
    auto dependencies = auth.CheckAndFixDependencies();
    co_await dependencies;

    auto version = CheckVersion();
    if (const End end = co_await version; end != End::SignedIn) co_return end;

    auto tokenRequest = IdToken(auth);
    std::string idToken = co_await tokenRequest;
    const auto user = auth.CurrentUser();
    if (!user) co_return End::NoUser;

    // A device with either value above 0 is never registered again.
    if (UserManager::Identity <= 0 && UserManager::UserSN <= 0) {
        plat::log::Info("UserRegist");
        auto regist = Service::UserRegist1(user->uid, idToken);
        const auto account = co_await regist;
        if (!account) co_return End::NotRegistered;
        UserManager::SaveUser(*account);
    }

    auto authenticate = Authenticate(std::move(idToken));
    if (const End end = co_await authenticate; end != End::SignedIn) co_return end;
    auto firstRun = FirstRun(std::move(playerName));
    co_await firstRun;

    try {
        auto clock = GameTime::Instance()->Init();
        co_await clock;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("GameTime: {}", e.what()));
        co_return End::NoServerTime;
    }
    auto start = GameStart();
    co_return co_await start;
}

plat::Task<int> SignInRoad::RunMainJob(std::string playerName) {
    std::optional<End> end;
    try {
        auto road = Run(std::move(playerName));
        end = co_await road;
    } catch (const std::exception& e) {
        plat::log::Error(fmt::format("vandrelis-client: the sign-in stopped: {}", e.what()));
    }
    // The popup's one button, pressed: the only way on from a rejected sign-in.
    if (end == End::Rejected) {
        if (auto popup = plat::FindObjectOfType<AuthErrorPopup>()) popup->Restart();
    }
    if (end == End::SignedIn) {
        std::fputs(PlayerSummary().c_str(), stdout);
    } else if (end) {
        std::fputs(fmt::format("Not signed in: {}.\n", Describe(*end)).c_str(), stdout);
        if (*end == End::Rejected) std::fputs("The saved sign-in was deleted; run again to register.\n", stdout);
    }
    std::fflush(stdout);
    co_return end == End::SignedIn ? 0 : 1;
}

std::string_view SignInRoad::Describe(End end) {
    switch (end) {
        case End::SignedIn:
            return "signed in";
        case End::Maintenance:
            return "the server is in maintenance";
        case End::NewVersion:
            return "the server expects another client version";
        case End::NoStartUp:
            return "the start-up check failed";
        case End::NoUser:
            return "the authentication service signed nobody in";
        case End::NotRegistered:
            return "the registration failed";
        case End::Rejected:
            return "the server rejected the saved sign-in";
        case End::AuthFailed:
            return "the server sign-in failed";
        case End::NoServerTime:
            return "the server time could not be read";
        case End::NoSnapshot:
            return "the player state could not be loaded";
        case End::NoBalance:
            return "the stone balance could not be read";
    }
    return "unknown";
}
