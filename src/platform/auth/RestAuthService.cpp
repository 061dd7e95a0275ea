/*
 * Keeps one signed-in account per device and carries out sign-in, link, unlink and token calls
 * against a REST identity endpoint. The public methods only start coroutines on a shared State;
 * account calls first get an ID token from Token, and successful account replies end in Adopt,
 * which updates memory and the store together. Adopt and Forget are the places where the account
 * changes. Coroutines suspend at each call, so the account may differ afterwards and is checked
 * again before use.
 */
#include "platform/auth/RestAuthService.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/async/Delay.h"
#include "platform/async/MainThread.h"
#include "platform/auth/AccountStore.h"
#include "platform/auth/IdentityClient.h"
#include "platform/auth/JsonFields.h"
#include "platform/http/Url.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/time/Time.h"

namespace plat::auth {

// Held by shared pointer: each coroutine keeps its own reference, so a call outstanding when the
// service is destroyed still has its State.
struct RestAuthService::State {
    Settings settings;
    AccountStore store;
    std::optional<StoredAccount> account;
    std::string idToken;
    int64_t idTokenExpiresAt = 0;  // real-time microseconds
    Event<> stateChanged;

    // Members initialise in declaration order, so the paths are read from settings after s has
    // been moved into it, and the account is loaded once the store exists.
    explicit State(Settings s)
        : settings(std::move(s)),
          store(settings.accountStore.empty() ? storage::AppData::Root() / "auth.db" : settings.accountStore,
                settings.keyFile.empty() ? storage::AppData::Root() / "auth.key" : settings.keyFile),
          account(store.Load()) {}
};

namespace {

using State = RestAuthService::State;
using Shared = std::shared_ptr<State>;

// A token is refreshed this long before the endpoint says it expires.
constexpr int64_t kExpiryMarginSeconds = 60;
// The endpoint's lifetime is outside input: it is bounded before it meets the clock.
constexpr int64_t kLongestLifetimeSeconds = 7 * 24 * 3600;

UserInfo ToUser(const StoredAccount& a) {
    return UserInfo{a.uid, a.isAnonymous, a.providerIds};
}

// The state has already changed when handlers run, so an exception from one is logged and does not
// turn a finished call into a failure.
void RaiseStateChanged(State& s) {
    try {
        s.stateChanged.Invoke();
    } catch (const std::exception& e) {
        log::Warning(fmt::format("auth: a sign-in state handler failed: {}", e.what()));
    }
}

// Signs the device out; true when an account was signed in.
bool Forget(State& s) {
    // Noted before the reset so that callers, who raise the event themselves, can skip it when
    // nobody was signed in.
    bool had = s.account.has_value();
    s.account.reset();
    s.idToken.clear();
    s.idTokenExpiresAt = 0;
    s.store.Clear();
    return had;
}

// Results known at once still reach the caller in a later frame.
template <class T>
Task<Result<T>> Later(Result<T> result) {
    co_await NextFrame();
    co_return result;
}

// Takes the account of a reply. A sign-in replaces the device's account; any other call only updates it, and
// leaves it alone when the device has signed in elsewhere meanwhile.
Result<UserInfo> Adopt(State& s, IdentityOp op, const nlohmann::json& body, std::string* idToken = nullptr) {
    bool signIn =
        op == IdentityOp::SignUp || op == IdentityOp::SignInWithCredential || op == IdentityOp::SignInWithProvider;
    AccountReply reply;
    // Only a sign-in must bring a refresh token, since it has no earlier one to fall back on.
    if (!FromJson(body, reply) || reply.uid.empty() || (signIn && reply.refreshToken.empty())) {
        LogRefusal(op, AuthError::MalformedReply);
        return Result<UserInfo>::Failure(AuthError::MalformedReply, "malformed account reply");
    }
    // Handed out before the account check below, so the caller gets its token even when the reply
    // is not adopted.
    if (idToken) *idToken = reply.idToken;
    bool same = s.account && s.account->uid == reply.uid;
    StoredAccount next{reply.uid, reply.refreshToken, reply.isAnonymous, reply.providerIds};
    // The call did succeed for its own account, so that account is returned although the device's
    // current one is untouched.
    if (!signIn && !same) return Result<UserInfo>::Success(ToUser(next));
    // Reached only for the current account, as a sign-in without a refresh token was turned away
    // above; s.account is therefore set.
    if (next.refreshToken.empty()) next.refreshToken = s.account->refreshToken;
    s.account = next;
    s.store.Save(next);
    s.idToken = reply.idToken;
    // A lifetime of 3600 seconds leaves 3540 of use. One of 10, or a negative one, is raised to 60
    // and leaves 0, so the next Token call refreshes.
    auto lifetime = std::clamp<int64_t>(reply.expiresIn, kExpiryMarginSeconds, kLongestLifetimeSeconds);
    s.idTokenExpiresAt = Time::RealMicros() + (lifetime - kExpiryMarginSeconds) * 1'000'000;
    // Raised last, so handlers see the new account and token. A refresh or link for the same uid
    // raises nothing.
    if (!same) RaiseStateChanged(s);
    return Result<UserInfo>::Success(ToUser(next));
}

Task<Result<UserInfo>> SignInCall(Shared s, IdentityOp op, nlohmann::json request) {
    auto reply = co_await CallIdentity(s->settings.endpoint, op, std::move(request));
    if (!reply.IsSucceeded()) co_return Result<UserInfo>::From(reply);
    co_return Adopt(*s, op, reply.value);
}

// Answers from memory while the token is fresh, otherwise exchanges the refresh token for a new
// one. The refresh also goes through Adopt, so it updates the saved account as well.
Task<Result<std::string>> Token(Shared s, bool forceRefresh) {
    using R = Result<std::string>;
    // Temporaries are kept out of co_await expressions: GCC 12 destroys some of them twice.
    if (!s->account) {
        auto none = R::Failure(AuthError::NoSignedInUser, "no account is signed in");
        co_return co_await Later(std::move(none));
    }
    if (!forceRefresh && !s->idToken.empty() && Time::RealMicros() < s->idTokenExpiresAt) {
        auto cached = R::Success(s->idToken);
        co_return co_await Later(std::move(cached));
    }
    // Remembered because the account can change while the call is out.
    auto uid = s->account->uid;
    auto request = ToJson(RefreshRequest{s->account->refreshToken});
    auto reply = co_await CallIdentity(s->settings.endpoint, IdentityOp::Refresh, std::move(request));
    if (!reply.IsSucceeded()) {
        // Only these two codes mean the saved account is useless; after a network failure, for
        // instance, it stays and can be tried again.
        bool gone = reply.error == AuthError::InvalidRefreshToken || reply.error == AuthError::UserNotFound;
        // Signs out only the account the refused token belonged to, not one signed in meanwhile.
        if (gone && s->account && s->account->uid == uid) {
            log::Warning("auth: the endpoint no longer knows the saved account; the device is signed out");
            if (Forget(*s)) RaiseStateChanged(*s);
        }
        co_return R::From(reply);
    }
    std::string idToken;
    auto adopted = Adopt(*s, IdentityOp::Refresh, reply.value, &idToken);
    if (!adopted.IsSucceeded()) co_return R::From(adopted);
    co_return R::Success(std::move(idToken));
}

// A call on the current account, authorised by its ID token.
template <class Request>
Task<Result<UserInfo>> AccountCall(Shared s, IdentityOp op, Request request) {
    auto token = co_await Token(s, false);
    if (!token.IsSucceeded()) co_return Result<UserInfo>::From(token);
    // Replaces the empty idToken that the public methods put in the request.
    request.idToken = token.value;
    auto body = ToJson(request);
    auto reply = co_await CallIdentity(s->settings.endpoint, op, std::move(body));
    if (!reply.IsSucceeded()) co_return Result<UserInfo>::From(reply);
    // If another account has signed in during the call, Adopt returns this reply's user without
    // replacing it.
    co_return Adopt(*s, op, reply.value);
}

// Signs up when there is no account or a non-anonymous one, which the new account then replaces.
// An existing anonymous account is reused, so repeated calls do not create more.
Task<Result<UserInfo>> Anonymous(Shared s) {
    if (!s->account || !s->account->isAnonymous) {
        auto empty = nlohmann::json::object();
        co_return co_await SignInCall(s, IdentityOp::SignUp, std::move(empty));
    }
    // The saved anonymous account stays; the endpoint confirms it still knows it.
    auto token = co_await Token(s, true);
    if (!token.IsSucceeded()) co_return Result<UserInfo>::From(token);
    // The account is looked up again after the wait, as a SignOut may have removed it.
    if (!s->account) co_return Result<UserInfo>::Failure(AuthError::NoSignedInUser, "signed out meanwhile");
    co_return Result<UserInfo>::Success(ToUser(*s->account));
}

// Goes from local checks to the network: the address, then the store, then a health call. Early
// exits wait a frame so that every path completes later.
Task<DependencyStatus> Check(Shared s) {
    if (!http::IsAllowedUrl(s->settings.endpoint)) {
        log::Warning("auth: the identity endpoint setting is not an http(s) address");
        co_await NextFrame();
        co_return DependencyStatus::UnavailableInvalid;
    }
    if (!s->store.Repair()) {
        co_await NextFrame();
        co_return DependencyStatus::UnavailableOther;
    }
    auto empty = nlohmann::json::object();
    auto reply = co_await CallIdentity(s->settings.endpoint, IdentityOp::Health, std::move(empty));
    co_return reply.IsSucceeded() ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
}

}  // namespace

RestAuthService::RestAuthService(Settings settings) : state_(std::make_shared<State>(std::move(settings))) {}

RestAuthService::~RestAuthService() = default;

Task<DependencyStatus> RestAuthService::CheckAndFixDependencies() {
    return Check(state_);
}

// Answers from the saved account without a call, so it works offline right after construction.
std::optional<UserInfo> RestAuthService::CurrentUser() const {
    if (!state_->account) return std::nullopt;
    return ToUser(*state_->account);
}

Event<>& RestAuthService::StateChanged() {
    return state_->stateChanged;
}

Task<Result<UserInfo>> RestAuthService::SignInAnonymously() {
    return Anonymous(state_);
}

Task<Result<std::string>> RestAuthService::GetIdToken(bool forceRefresh) {
    return Token(state_, forceRefresh);
}

Task<Result<UserInfo>> RestAuthService::SignInWithCredential(Credential credential) {
    // The empty first field marks a sign-in. The credential's ID token travels as providerToken,
    // not as idToken.
    return SignInCall(state_, IdentityOp::SignInWithCredential,
                      ToJson(CredentialRequest{"", std::move(credential.providerId), std::move(credential.idToken),
                                               std::move(credential.accessToken)}));
}

Task<Result<UserInfo>> RestAuthService::SignInWithProvider(ProviderRequest request) {
    return SignInCall(state_, IdentityOp::SignInWithProvider,
                      ToJson(ProviderFlowRequest{"", std::move(request.id), std::move(request.customParameters)}));
}

// Unlike the sign-in, this goes through AccountCall, so it fails with NoSignedInUser when no
// account is present.
Task<Result<UserInfo>> RestAuthService::LinkWithProvider(ProviderRequest request) {
    return AccountCall(state_, IdentityOp::LinkWithProvider,
                       ProviderFlowRequest{"", std::move(request.id), std::move(request.customParameters)});
}

Task<Result<UserInfo>> RestAuthService::LinkWithCredential(Credential credential) {
    return AccountCall(state_, IdentityOp::LinkWithCredential,
                       CredentialRequest{"", std::move(credential.providerId), std::move(credential.idToken),
                                         std::move(credential.accessToken)});
}

Task<Result<UserInfo>> RestAuthService::Unlink(std::string providerId) {
    return AccountCall(state_, IdentityOp::Unlink, UnlinkRequest{"", std::move(providerId)});
}

// Local only: the endpoint is not told. The account is gone on return, but the event is posted, so
// handlers do not run inside the caller; the lambda's reference keeps the State alive until then.
void RestAuthService::SignOut() {
    if (!Forget(*state_)) return;
    MainThread::Post([s = state_] { RaiseStateChanged(*s); });
}

}  // namespace plat::auth
