#include <fmt/format.h>

#include <random>
#include <string>

#include "DemoCall.h"
#include "DemoServer.h"
#include "net/AccountRecords.h"
#include "net/Result.h"

namespace {

constexpr auto kError = static_cast<std::int16_t>(Result::Error);
constexpr auto kPlayerNotFound = static_cast<std::int16_t>(Result::PlayerNotFound);
constexpr auto kRejectedToken = static_cast<std::int16_t>(Result::AuthTokenMissMatch);
// Far from every master id, so that a logged quest or item id is never mistaken for a player.
constexpr std::int64_t kFirstUserSN = 8'100'001;
constexpr std::int32_t kWelcomeStones = 50;
constexpr std::int32_t kDeviceUser = 1;

// Tokens and generated user ids are secrets of the account: unpredictable, never from the seeded draws.
std::string NewSecret() {
    std::random_device random;
    std::string secret;
    for (int i = 0; i < 4; ++i) secret += fmt::format("{:08x}", random());
    return secret;
}

template <class Res>
std::shared_ptr<Res> Registered(const DemoAccount& account, const std::string& token) {
    auto res = std::make_shared<Res>();
    res->UserID = account.UserID;
    res->Token = token;
    res->UserType = kDeviceUser;
    res->UserSN = account.UserSN;
    res->RealCash = account.RealCash;
    res->BonusCash = account.BonusCash;
    res->Identity = account.Identity;
    return res;
}

template <class Res>
std::shared_ptr<Res> SignedIn(const DemoAccount& account) {
    auto res = std::make_shared<Res>();
    res->UserSN = account.UserSN;
    res->Kiyaku = account.Kiyaku;
    res->IsName = account.IsName;
    return res;
}

}  // namespace

bool DemoServer::HoldsToken(const Account& account, std::string_view token) {
    return !token.empty() && !account.TokenDigest.empty() && Demo::Digest(token) == account.TokenDigest;
}

DemoServer::Account& DemoServer::NewAccount(const std::string& userID, std::string& token) {
    Account account;
    account.UserID = userID;
    token = NewSecret();
    account.TokenDigest = Demo::Digest(token);
    account.UserSN = accounts_.empty() ? kFirstUserSN : accounts_.back().UserSN + 1;
    account.Identity = account.UserSN;
    account.BonusCash = kWelcomeStones;
    account.Start = static_cast<std::int32_t>(newAccounts_);
    accounts_.push_back(account);
    Save();
    return accounts_.back();
}

// Registration and sign-in: the calls made before the client holds a serial number and token.
std::optional<ProtocolRes> DemoServer::SignIn(const std::shared_ptr<IProtocol>& req) {
    if (const auto regist = ProtocolCast<UserRegist1Req>(req)) {
        if (regist->UserID.empty() || regist->Token.empty()) return Demo::Reply(kError);
        if (FindByUserID(regist->UserID)) return Demo::Reply(kError);
        std::string token;
        const auto& account = NewAccount(regist->UserID, token);
        return Demo::Reply(0, Registered<UserRegist1Res>(account, token));
    }
    // The older registration names no user id: the server makes one.
    if (ProtocolCast<UserRegistReq>(req)) {
        std::string token;
        const auto& account = NewAccount(NewSecret(), token);
        return Demo::Reply(0, Registered<UserRegistRes>(account, token));
    }
    if (const auto auth = ProtocolCast<Auth1Req>(req)) {
        const Account* account = FindByUserID(auth->UserID);
        if (!account) return Demo::Reply(kPlayerNotFound);
        if (!HoldsToken(*account, auth->AuthToken) || auth->Token.empty()) return Demo::Reply(kRejectedToken);
        return Demo::Reply(0, SignedIn<Auth1Res>(*account));
    }
    if (const auto auth = ProtocolCast<AuthReq>(req)) {
        const Account* account = FindByUserID(auth->UserID);
        if (!account) return Demo::Reply(kPlayerNotFound);
        if (!HoldsToken(*account, auth->Token)) return Demo::Reply(kRejectedToken);
        return Demo::Reply(0, SignedIn<AuthRes>(*account));
    }
    // A device taking the account over signs in with its user id and an identity token; it gets a new
    // token, and the one before it no longer works.
    if (const auto again = ProtocolCast<ReAuthReq>(req)) {
        Account* account = FindByUserID(again->UserID);
        if (!account) return Demo::Reply(kPlayerNotFound);
        if (again->FBToken.empty()) return Demo::Reply(kRejectedToken);
        const auto token = NewSecret();
        account->TokenDigest = Demo::Digest(token);
        Save();
        auto res = std::make_shared<ReAuthRes>();
        res->Identity = account->Identity;
        res->Token = token;
        res->UserSN = account->UserSN;
        return Demo::Reply(0, res);
    }
    return std::nullopt;
}
