#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "net/IProtocol.h"
#include "net/ProtocolID.h"
#include "net/ProtocolRes.h"
#include "net/Service.h"
#include "platform/async/Task.h"

// The result shapes that the home calls take out of the frame's reply.
namespace Service {

// A request record without fields of its own.
template <class Req>
std::shared_ptr<IProtocol> NewRecord() {
    return std::make_shared<Req>();
}

// The record the frame kept, or nothing.
template <class Res, class Build>
plat::Task<std::shared_ptr<Res>> SendTyped(ProtocolID call, Build build) {
    auto send = Send<Res>(call, std::move(build));
    auto reply = co_await send;
    co_return reply.Record;
}

// The response envelope; nothing after the rejected-token path.
template <class Res, class Build>
plat::Task<std::shared_ptr<ProtocolRes>> SendForEnvelope(ProtocolID call, Build build) {
    auto send = Send<Res>(call, std::move(build));
    auto reply = co_await send;
    co_return reply.Answer;
}

// The record the frame kept (also after a failing result) with the result code, so that a caller can take
// the server's numbers whenever a record came and make its own changes only on success.
template <class Res>
using RecordAndCode = std::pair<std::shared_ptr<Res>, std::int32_t>;

template <class Res, class Build>
plat::Task<RecordAndCode<Res>> SendForPair(ProtocolID call, Build build) {
    auto send = Send<Res>(call, std::move(build));
    auto reply = co_await send;
    co_return RecordAndCode<Res>{std::move(reply.Record), reply.Code};
}

}  // namespace Service
