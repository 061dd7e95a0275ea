/*
 * Carries a request to the game server as one gRPC unary call and turns the reply back into a
 * value. Both calls take the same path: encode the arguments, copy the bytes into a string body,
 * wait for the reply, check its status and only then decode. A failed status or an unreadable body
 * leaves the coroutine as an exception.
 */
#include "net/IGameServiceClient.h"

#include <span>
#include <string>
#include <utility>

#include "net/MessageBody.h"
#include "net/RpcError.h"
#include "net/WireError.h"
#include "platform/rpc/UnaryCall.h"

namespace {

// A view, not a copy: it holds only while the string lives unchanged. Both callers pass the body
// of a reply kept in their own coroutine frame.
std::span<const std::uint8_t> AsBytes(const std::string& body) {
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

}  // namespace

IGameServiceClient::IGameServiceClient(std::shared_ptr<plat::rpc::Channel> channel) : channel_(std::move(channel)) {}

plat::Task<ProtocolRes> IGameServiceClient::Request(const ProtocolReq& req) const {
    // Everything the call needs is taken before the first wait: req is the caller's, and this client
    // may go with its GameService while the call is on its way.
    const Bytes encoded = EncodeBody(req);
    std::string body(encoded.begin(), encoded.end());
    std::string method = kRequestMethod;
    auto channel = channel_;
    auto call = plat::rpc::UnaryCall(*channel, std::move(method), std::move(body));
    auto reply = co_await call;
    if (!reply.IsOk()) throw RpcError(kRequestMethod, reply.code, std::move(reply.message));
    // Decoded through a pointer so that a nil document can be told from an envelope.
    auto res = DecodeBody<std::shared_ptr<ProtocolRes>>(AsBytes(reply.body));
    if (!res) throw WireError("the answer holds nil instead of a response envelope");
    co_return std::move(*res);
}

plat::Task<std::string> IGameServiceClient::Check(std::string userId, std::int32_t userType, std::string token) const {
    const Bytes encoded = EncodeBody(CheckArguments{std::move(userId), userType, std::move(token)});
    std::string body(encoded.begin(), encoded.end());
    std::string method = kCheckMethod;
    auto channel = channel_;
    auto call = plat::rpc::UnaryCall(*channel, std::move(method), std::move(body));
    auto reply = co_await call;
    if (!reply.IsOk()) throw RpcError(kCheckMethod, reply.code, std::move(reply.message));
    co_return DecodeBody<std::string>(AsBytes(reply.body));
}
