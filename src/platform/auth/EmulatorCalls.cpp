/*
 * Answers the identity endpoint's calls from the emulator's state. Handle() takes the lock, waits
 * out a hold, records the request and gives the parsed body to a Call, which picks a handler by
 * operation. A handler typically parses its request, consults the scripted outcome, finds the
 * account and ends in Account(), which signs an ID token, saves the accounts and builds the reply.
 * Sign-in and link calls share handlers and part ways in Conclude(), by whether a holder account
 * was passed.
 */
#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "platform/auth/EmulatorState.h"
#include "platform/auth/IdToken.h"
#include "platform/auth/JsonFields.h"
#include "platform/auth/Nonce.h"

namespace plat::auth {
namespace {

// Both kinds of token are signed with the same key, so the issuer is what tells them apart:
// AccountOf() accepts only the first, WithCredential() only the second as provider token.
constexpr std::string_view kAccountIssuer = "identity-emulator";
constexpr std::string_view kProviderIssuer = "identity-emulator/provider";

// Errors without a case of their own, such as InvalidCredential, NoSuchProvider and Cancelled,
// answer 400, so a client must read the code in the body to tell them apart.
int StatusOf(AuthError error) {
    switch (error) {
        case AuthError::InvalidIdToken:
        case AuthError::InvalidRefreshToken:
            return 401;
        case AuthError::UserNotFound:
            return 404;
        case AuthError::CredentialAlreadyInUse:
        case AuthError::ProviderAlreadyLinked:
            return 409;
        case AuthError::Internal:
            return 500;
        default:
            return 400;
    }
}

EmulatorReply Refuse(AuthError error, std::string message) {
    return {StatusOf(error), ToJson(ErrorReply{std::string(ErrorCode(error)), std::move(message)})};
}

// Accepts 1 to 64 lowercase letters, digits, dots and hyphens: "google.com" passes, "Google.com"
// fails at its capital.
bool IsProviderId(std::string_view id) {
    return !id.empty() && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// One call against the state, with the lock held.
class Call {
  public:
    // Holds references, so the state and the body must outlive the call. refusal_ is never
    // cleared, so an instance serves one Run() only.
    Call(IdentityEmulator::State& s, IdentityOp op, const nlohmann::json& body) : s_(s), op_(op), body_(body) {}

    EmulatorReply Run() {
        switch (op_) {
            case IdentityOp::Health:
                return Scripts(false, "") ? Reply(nlohmann::json{{"status", "ok"}}) : *refusal_;
            case IdentityOp::SignUp:
                return SignUp();
            case IdentityOp::Refresh:
                return Refresh();
            case IdentityOp::SignInWithCredential:
            case IdentityOp::LinkWithCredential:
                return WithCredential();
            case IdentityOp::SignInWithProvider:
            case IdentityOp::LinkWithProvider:
                return WithProvider();
            case IdentityOp::Unlink:
                return Unlink();
            case IdentityOp::ProviderToken:
                return ProviderToken();
        }
        return Refuse(AuthError::InvalidRequest, "unknown call");
    }

  private:
    // The call's script: false with refusal_ set when it cancels or fails. Interactive calls fall back on the
    // provider's outcome.
    bool Scripts(bool interactive, std::string_view providerId) {
        // A script queued for this operation is used once and wins over the provider's outcome,
        // which stays in force. With one Cancel queued and a Fail set for the provider, the first
        // interactive call is cancelled and the second fails.
        Scripted script;
        auto& queue = s_.nextCalls[op_];
        if (!queue.empty()) {
            script = queue.front();
            queue.pop_front();
        } else if (auto it = s_.providerOutcomes.find(providerId); interactive && it != s_.providerOutcomes.end()) {
            script = it->second;
        }
        // An empty-token script does not refuse the call: the work is done and the reply carries
        // an empty ID token.
        emptyToken_ = script.kind == Scripted::Kind::EmptyToken;
        if (script.kind == Scripted::Kind::Cancel) refusal_ = Refuse(AuthError::Cancelled, "the player cancelled");
        if (script.kind == Scripted::Kind::Fail) refusal_ = Refuse(script.error, "scripted failure");
        return !refusal_;
    }

    template <class R>
    std::optional<EmulatorReply> Parse(R& request) {
        if (!FromJson(body_, request)) return Refuse(AuthError::InvalidRequest, "the request is malformed");
        return std::nullopt;
    }

    EmulatorReply Reply(const nlohmann::json& body) { return {200, body}; }

    // Handlers call this after their edits, so the one Save() here also persists new accounts and
    // changed links.
    EmulatorReply Account(EmulatorAccount& account, bool newRefreshToken) {
        AccountReply reply{account.uid, account.IsAnonymous(),           account.ProviderIds(), "",
                           "",          s_.settings.tokenLifetimeSeconds};
        if (!emptyToken_) {
            reply.idToken = IdToken::Sign(*s_.key, {{"iss", kAccountIssuer},
                                                    {"sub", account.uid},
                                                    {"anonymous", account.IsAnonymous()},
                                                    {"providers", account.ProviderIds()},
                                                    {"jti", GenerateNonce(16)}});
        }
        // Must come before Save(), which writes the new token's hash; otherwise a restart could
        // forget a token already handed out.
        if (newRefreshToken) reply.refreshToken = s_.accounts->IssueRefreshToken(account);
        try {
            s_.accounts->Save();
        } catch (const std::exception& e) {
            return Refuse(AuthError::Internal, e.what());
        }
        return Reply(ToJson(reply));
    }

    // The account behind a current ID token, or the refusal.
    std::variant<EmulatorAccount*, EmulatorReply> AccountOf(std::string_view idToken) {
        auto claims = IdToken::Verify(*s_.key, idToken);
        // Indexing a missing "sub" yields null, which is not a string, so such a token is refused
        // like one with a wrong issuer.
        if (!claims || claims->value("iss", "") != kAccountIssuer || !(*claims)["sub"].is_string())
            return Refuse(AuthError::InvalidIdToken, "the ID token is not valid");
        auto* account = s_.accounts->Find((*claims)["sub"].get<std::string>());
        if (!account) return Refuse(AuthError::UserNotFound, "the account no longer exists");
        return account;
    }

    std::string SubjectAt(std::string_view providerId) {
        auto it = s_.providerSubjects.find(providerId);
        return it != s_.providerSubjects.end() ? it->second : fmt::format("player@{}", providerId);
    }

    // Signs in to the account linked to the identity, or to a new one; links it to the holder for a link call.
    EmulatorReply Conclude(EmulatorAccount* holder, std::string_view providerId, const std::string& subject) {
        // These checks keep an identity on one account and an account to one identity per
        // provider. If the holder has subject a at google.com, a again is refused as
        // ProviderAlreadyLinked, b owned by another account as CredentialAlreadyInUse, and an
        // unowned b as ProviderAlreadyLinked by the FindLink() check.
        auto* owner = s_.accounts->FindByLink(providerId, subject);
        if (!holder) {
            if (!owner) {
                owner = &s_.accounts->Create();
                owner->links.push_back({std::string(providerId), subject});
            }
            return Account(*owner, true);
        }
        if (owner == holder) return Refuse(AuthError::ProviderAlreadyLinked, "the identity is linked already");
        if (owner) return Refuse(AuthError::CredentialAlreadyInUse, "the identity is linked to another account");
        if (holder->FindLink(providerId))
            return Refuse(AuthError::ProviderAlreadyLinked, "the account has this provider linked already");
        holder->links.push_back({std::string(providerId), subject});
        // The holder is already signed in and keeps its refresh token, so linking issues none.
        return Account(*holder, false);
    }

    bool IsLink() const { return op_ == IdentityOp::LinkWithCredential || op_ == IdentityOp::LinkWithProvider; }

    EmulatorReply SignUp() {
        if (!Scripts(false, "")) return *refusal_;
        return Account(s_.accounts->Create(), true);
    }

    EmulatorReply Refresh() {
        RefreshRequest request;
        if (auto bad = Parse(request)) return *bad;
        if (!Scripts(false, "")) return *refusal_;
        auto* account = s_.accounts->FindByRefreshToken(request.refreshToken);
        if (!account) return Refuse(AuthError::InvalidRefreshToken, "the refresh token is not valid");
        return Account(*account, false);
    }

    EmulatorReply WithCredential() {
        CredentialRequest request;
        if (auto bad = Parse(request)) return *bad;
        if (!IsProviderId(request.providerId)) return Refuse(AuthError::InvalidRequest, "no provider id");
        // The script is taken before the ID token is checked, so a link call with a bad ID token
        // still uses up a queued one; WithProvider() checks the account first.
        if (!Scripts(false, request.providerId)) return *refusal_;
        EmulatorAccount* holder = nullptr;
        if (IsLink()) {
            auto found = AccountOf(request.idToken);
            if (auto* refusal = std::get_if<EmulatorReply>(&found)) return *refusal;
            holder = std::get<EmulatorAccount*>(found);
        }
        // The provider claim must match the request, so a token issued for one provider cannot
        // prove an identity at another.
        auto claims = IdToken::Verify(*s_.key, request.providerToken);
        if (!claims || claims->value("iss", "") != kProviderIssuer ||
            claims->value("provider", "") != request.providerId || !(*claims)["sub"].is_string())
            return Refuse(AuthError::InvalidCredential, "the credential is not valid");
        return Conclude(holder, request.providerId, (*claims)["sub"].get<std::string>());
    }

    EmulatorReply WithProvider() {
        ProviderFlowRequest request;
        if (auto bad = Parse(request)) return *bad;
        if (!IsProviderId(request.providerId)) return Refuse(AuthError::InvalidRequest, "no provider id");
        EmulatorAccount* holder = nullptr;
        if (IsLink()) {
            auto found = AccountOf(request.idToken);
            if (auto* refusal = std::get_if<EmulatorReply>(&found)) return *refusal;
            holder = std::get<EmulatorAccount*>(found);
        }
        if (!Scripts(true, request.providerId)) return *refusal_;
        return Conclude(holder, request.providerId, SubjectAt(request.providerId));
    }

    EmulatorReply Unlink() {
        UnlinkRequest request;
        if (auto bad = Parse(request)) return *bad;
        if (!Scripts(false, request.providerId)) return *refusal_;
        auto found = AccountOf(request.idToken);
        if (auto* refusal = std::get_if<EmulatorReply>(&found)) return *refusal;
        auto& links = std::get<EmulatorAccount*>(found)->links;
        auto it = std::find_if(links.begin(), links.end(), [&](auto& l) { return l.providerId == request.providerId; });
        if (it == links.end()) return Refuse(AuthError::NoSuchProvider, "the provider is not linked");
        links.erase(it);
        // Once its last link is gone the account counts as anonymous, and this reply reports it
        // so.
        return Account(*std::get<EmulatorAccount*>(found), false);
    }

    // Touches no account and saves nothing. The token is meant to come back as providerToken in
    // WithCredential(); its subject is from SubjectAt(), as in WithProvider(), so both routes lead
    // to the same account.
    EmulatorReply ProviderToken() {
        ProviderTokenRequest request;
        if (auto bad = Parse(request)) return *bad;
        if (!IsProviderId(request.providerId)) return Refuse(AuthError::InvalidRequest, "no provider id");
        if (!Scripts(true, request.providerId)) return *refusal_;
        ProviderTokenReply reply;
        if (request.requestIdToken && !emptyToken_) {
            reply.idToken = IdToken::Sign(*s_.key, {{"iss", kProviderIssuer},
                                                    {"provider", request.providerId},
                                                    {"aud", request.clientId},
                                                    {"sub", SubjectAt(request.providerId)},
                                                    {"jti", GenerateNonce(16)}});
        }
        return Reply(ToJson(reply));
    }

    IdentityEmulator::State& s_;
    IdentityOp op_;
    const nlohmann::json& body_;
    std::optional<EmulatorReply> refusal_;
    bool emptyToken_ = false;
};

}  // namespace

EmulatorReply IdentityEmulator::State::Handle(IdentityOp op, const std::string& text) {
    std::unique_lock lock(mutex);
    // Waiting releases the lock, so the owner can clear held; stopping ends the wait too, so a
    // held call does not block a stop.
    released.wait(lock, [&] { return !held || stopping; });
    auto body = nlohmann::json::parse(text, nullptr, false);
    // An unparsable body is recorded as null, and recording comes before the object check, so
    // refused requests are listed too.
    if (body.is_discarded()) body = nullptr;
    requests.push_back({op, body});
    if (!body.is_object()) return Refuse(AuthError::InvalidRequest, "the body is not a JSON object");
    return Call(*this, op, body).Run();
}

}  // namespace plat::auth
