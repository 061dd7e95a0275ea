/*
 * Drives a server call from its request record to its reply. Run shows the overlay, wraps the
 * built record in an envelope, sends it and suspends until the answer arrives, then takes one of
 * three ways: rejected token, success or failure. The words of the call's CallVariant decide which
 * results pass, when the player-state flags are copied and whether the response record is kept.
 * The Sent and Answered events let traces follow each exchange, and the helpers above Run test
 * results and write the log lines.
 */
#include "net/Service.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "data/player/UserManager.h"
#include "foundation/Loading.h"
#include "foundation/ScopeGuard.h"
#include "net/ClientProto.h"
#include "net/Connecting.h"
#include "net/GameService.h"
#include "net/Result.h"
#include "net/RpcError.h"
#include "net/WireError.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"

namespace {

constexpr auto kRejectedToken = static_cast<std::int16_t>(Result::AuthTokenMissMatch);

// ZeroElseNegativeThrows passes the same results as Zero; the two differ only in Run, once the
// test has failed.
bool Passes(SuccessTest test, std::int16_t result) {
    switch (test) {
        case SuccessTest::Zero:
        case SuccessTest::ZeroElseNegativeThrows:
            return result == 0;
        case SuccessTest::ZeroOrOne:
            // The unsigned cast folds two bounds into one comparison: 0 and 1 pass, while -1
            // becomes 65535 and fails.
            return static_cast<std::uint16_t>(result) <= 1;
        case SuccessTest::ZeroOrMinus7:
            return result == 0 || result == -7;
        case SuccessTest::NotNegative:
            return result >= 0;
        case SuccessTest::Any:
            return true;
    }
    return false;
}

bool CopiesOnAnswer(FlagCopy copy) {
    return copy == FlagCopy::Always || copy == FlagCopy::AlwaysAndOnSuccess;
}

// AlwaysAndOnSuccess satisfies both predicates, so Run copies twice; VersionCheck only sets flags,
// so the repeat changes nothing.
bool CopiesOnSuccess(FlagCopy copy) {
    return copy == FlagCopy::OnSuccess || copy == FlagCopy::AlwaysAndOnSuccess;
}

// A code without a row in Result falls back to its digits: -1038 gives "DontHaveEnoughMoney", -7
// gives "-7".
std::string ResultName(std::int16_t result) {
    const auto name = NameOf(static_cast<Result>(result));
    return name.empty() ? std::to_string(result) : std::string(name);
}

// The name of the ProtocolID that the call's own request record carries (not that of whatever call
// was sent last), so overlapping calls each name themselves.
std::string CallName(const ProtocolReq& envelope, const CallVariant& call) {
    const auto id = envelope.Req ? envelope.Req->GetProtocolID() : call.Call;
    return std::string(NameOf(id));
}

void LogFailure(const CallVariant& call, const ProtocolReq& envelope, std::int16_t result) {
    const auto name = CallName(envelope, call);
    switch (call.Failure) {
        case FailureLog::Name:
            plat::log::Error(name);
            break;
        case FailureLog::NameAndResult:
            plat::log::Error(name);
            plat::log::Error(ResultName(result));
            break;
        case FailureLog::CodeThenName:
            plat::log::Info(std::to_string(result));
            plat::log::Error(name);
            break;
    }
}

// The call and where in the answer the read failed; the message and the path name kinds and layouts only.
void LogUnreadable(const std::string& call, const WireError& e) {
    if (e.Path().empty()) {
        plat::log::Error(fmt::format("{}: the answer cannot be read: {}", call, e.what()));
    } else {
        plat::log::Error(fmt::format("{}: the answer cannot be read at {}: {}", call, e.Path(), e.what()));
    }
}

IGameServiceClient& Client() {
    auto& client = GameService::Instance()->client;
    if (!client) throw plat::NullReferenceError("GameService has not started: no client");
    return *client;
}

}  // namespace

namespace Service {

plat::Event<ProtocolID>& Sent() {
    static plat::Event<ProtocolID> sent;
    return sent;
}

// Handlers receive a reference to a local of Run, so one that needs the outcome later must copy
// it.
plat::Event<const CallOutcome&>& Answered() {
    static plat::Event<const CallOutcome&> answered;
    return answered;
}

void VersionCheck(const ProtocolRes& res) {
    if (res.IsNewPatch) UserManager::IsNewPatch = true;
    if (res.IsNewVersion) UserManager::IsNewClient = true;
    if (res.IsMaintenance) UserManager::IsMaintenance = true;
}

plat::Task<CallReply<IProtocol>> Run(CallVariant call, RecordBuilder build, OwnRecordTest isOwn) {
    const auto overlay = call.Overlay;
    // A transport or decoding failure, or a throw of the result test, lowers the overlay this call
    // raised; left up, it would cover the screen until some later call happened to lower it.
    ScopeGuard raised;
    // AuthOnly raises nothing here; it matters only on the rejected-token path below.
    if (overlay == OverlayMode::Full || overlay == OverlayMode::OnAnswer) {
        auto connecting = Connecting::Instance();
        connecting->On();
        raised = ScopeGuard([connecting] {
            if (connecting) connecting->Off();
        });
    }
    // This pointer keeps the envelope alive across the co_await even when an overlapping call
    // replaces lastReq.
    auto envelope = std::make_shared<const ProtocolReq>(ClientProto::Req(build()));
    lastReq = envelope;
    if (envelope->Req) Sent().Invoke(envelope->Req->GetProtocolID());
    // Filled before the exchange with no result, so both catch blocks can report it unchanged.
    CallOutcome outcome{envelope->Req ? envelope->Req->GetProtocolID() : call.Call, envelope->Req, std::nullopt};
    auto request = Client().Request(*envelope);
    ProtocolRes res;
    try {
        res = co_await request;
    } catch (const WireError& e) {
        LogUnreadable(CallName(*envelope, call), e);
        Answered().Invoke(outcome);
        throw;
    } catch (const RpcError& e) {
        plat::log::Error(fmt::format("{}: {}", CallName(*envelope, call), e.what()));
        Answered().Invoke(outcome);
        throw;
    }
    outcome.Result = res.Result;
    Answered().Invoke(outcome);

    if (overlay == OverlayMode::OnAnswer) raised.Lower();
    // Ahead of the rejected-token return, so calls that copy always do so for a rejected token
    // too.
    if (CopiesOnAnswer(call.Flags)) VersionCheck(res);
    if (call.Flags == FlagCopy::MaintenanceOnly && res.IsMaintenance) UserManager::IsMaintenance = true;

    CallReply<IProtocol> reply{nullptr, nullptr, res.Result};
    // Ahead of the success test: the calls that take every answer still take this path.
    if (res.Result == kRejectedToken && call.RejectedToken) {
        Loading::Instance()->OnAuth();
        // Hands the overlay over without lowering it, because the next line calls Off itself, and
        // does so for AuthOnly as well.
        raised.HandOn();
        if (overlay != OverlayMode::None) Connecting::Instance()->Off();
        co_return reply;
    }
    if (Passes(call.Success, res.Result)) {
        raised.Lower();
        if (CopiesOnSuccess(call.Flags)) VersionCheck(res);
        // Must be read before res is moved into reply.Answer below.
        const bool own = isOwn(res.Res);
        // Thrown outside the try block above, so Answered is not raised a second time; the overlay
        // is already down and the flags are copied.
        if (call.Shape == ResultShape::RequiredField && !own)
            throw WireError(fmt::format("{} succeeded without its response record", NameOf(call.Call)));
        if (own && call.Shape != ResultShape::Nothing) reply.Record = res.Res;
        reply.Answer = std::make_shared<ProtocolRes>(std::move(res));
        co_return reply;
    }
    // Leaves before the failure is logged or OnErrorOnly flags are copied. With this test a result
    // of -1041 throws, while 2 goes on as an ordinary failure.
    if (call.Success == SuccessTest::ZeroElseNegativeThrows && res.Result < 0)
        throw plat::Error(fmt::format("{} Exception", NameOf(call.Call)));
    // A failing result leaves the overlay up until the next Off of any operation; it takes no touches.
    raised.HandOn();
    LogFailure(call, *envelope, res.Result);
    if (call.Flags == FlagCopy::OnErrorOnly) VersionCheck(res);
    // Other shapes leave Record null after a failure; the caller still gets the envelope in Answer
    // and the number in Code.
    if (call.Shape == ResultShape::TypedAfterFailure && isOwn(res.Res)) reply.Record = res.Res;
    reply.Answer = std::make_shared<ProtocolRes>(std::move(res));
    co_return reply;
}

plat::Task<std::shared_ptr<AliveRes>> Alive() {
    auto build = [] { return std::make_shared<AliveReq>(); };
    // The Alive row has shape Nothing, so Record stays null even when the answer carries an
    // AliveRes.
    auto reply = co_await Send<AliveRes>(ProtocolID::Alive, build);
    co_return reply.Record;
}

plat::Task<std::shared_ptr<ServerTimeGetRes>> ServerTimeGet() {
    auto build = [] { return std::make_shared<ServerTimeGetReq>(); };
    // A failing result resolves to null, but a transport or decoding failure is thrown out of this
    // co_await.
    auto reply = co_await Send<ServerTimeGetRes>(ProtocolID::ServerTimeGet, build);
    co_return reply.Record;
}

}  // namespace Service
