#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "net/CallVariant.h"
#include "net/FrameRecords.h"
#include "net/IProtocol.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "net/ServiceCalls.h"
#include "platform/async/Task.h"
#include "platform/base/Event.h"

// What the call frame hands a call's own operation.
template <class Res>
struct CallReply {
    // The response envelope; nothing after the rejected-token path.
    std::shared_ptr<ProtocolRes> Answer;
    // The response record of the call's own type where the call's result shape keeps it, else nothing.
    std::shared_ptr<Res> Record;
    // The envelope's result, widened.
    std::int32_t Code = 0;
};

// The server calls. Every call runs the common frame with the variant words of its row in
// kServiceCalls: the connecting overlay, the request record, the request envelope, one RPC, the result
// test, the flag copy and the typed result. A transport or decoding failure fails the call's task; the
// frame then logs the call with the failure (and where in the answer a read failed) and lowers the overlay
// it raised, but copies no flags. Main thread only.
//
// A call is its records, its row and one operation that builds the request and picks its result:
//
//     plat::Task<std::shared_ptr<GachaPlayRes>> GachaPlay(int gachaID, GachaPlayType playType,
//                                                         PaymentType paymentType) {
//         auto build = [=] {
//             auto req = std::make_shared<GachaPlayReq>();
//             req->GatyaId = gachaID; ...
//             return req;
//         };
//         auto reply = co_await Send<GachaPlayRes>(ProtocolID::GachaPlay, build);
//         co_return reply.Record;
//     }
namespace Service {

// The request envelope most recently sent by any call; absent before the first.
inline std::shared_ptr<const ProtocolReq> lastReq;

// Raised with each call's ProtocolID as its request goes out (the heartbeat included), for traces.
plat::Event<ProtocolID>& Sent();

// What a call came to, for traces: the request record it sent and the envelope's result, or no result
// when the transport or the reading of the answer failed.
struct CallOutcome {
    ProtocolID Call{};
    std::shared_ptr<const IProtocol> Request;
    std::optional<std::int32_t> Result;
};
// Raised as each call's answer comes back or its exchange fails (the heartbeat included), before the
// call's operation goes on.
plat::Event<const CallOutcome&>& Answered();

// Sets each player-state flag whose counterpart in the envelope is true; never clears one.
void VersionCheck(const ProtocolRes& res);

// The heartbeat; always resolves to nothing.
plat::Task<std::shared_ptr<AliveRes>> Alive();
// The server's current time, or nothing after a failing result.
plat::Task<std::shared_ptr<ServerTimeGetRes>> ServerTimeGet();

using RecordBuilder = std::function<std::shared_ptr<IProtocol>()>;
using OwnRecordTest = bool (*)(const std::shared_ptr<IProtocol>&);

// The common frame over any record type. build runs after the overlay is shown and before anything is
// sent; isOwn tells the call's own response record.
plat::Task<CallReply<IProtocol>> Run(CallVariant call, RecordBuilder build, OwnRecordTest isOwn);

template <class Res>
bool IsOwnRecord(const std::shared_ptr<IProtocol>& record) {
    return ProtocolCast<Res>(record) != nullptr;
}

// The common frame for one call: its row, a builder of its request record, and Res, the type of the
// record it resolves to.
template <class Res, class Build>
plat::Task<CallReply<Res>> Send(ProtocolID call, Build build) {
    RecordBuilder builder = std::move(build);
    auto run = Run(VariantOf(call), std::move(builder), &IsOwnRecord<Res>);
    auto reply = co_await run;
    co_return CallReply<Res>{std::move(reply.Answer), ProtocolCast<Res>(reply.Record), reply.Code};
}

}  // namespace Service
