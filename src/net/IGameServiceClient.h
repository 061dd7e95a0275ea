#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "platform/async/Task.h"
#include "platform/base/Fields.h"

namespace plat::rpc {
class Channel;
}

// The arguments of the service's Check, on the wire the array [userId, userType, token].
struct CheckArguments {
    std::string userId;
    std::int32_t userType = 0;
    std::string token;
    VD_FIELDS(CheckArguments, userId, userType, token)
};

// The client of the game server's one service, "IGameService", over a channel. Bodies travel as the
// framed MessagePack documents of the codec; there is no header, deadline, cancellation or retry.
class IGameServiceClient {
  public:
    static constexpr const char* kCheckMethod = "/IGameService/Check";
    static constexpr const char* kRequestMethod = "/IGameService/Request";

    explicit IGameServiceClient(std::shared_ptr<plat::rpc::Channel> channel);

    // One unary call; resumes on the main thread. Fails with RpcError when gRPC fails the call, and with
    // WireError when the answer cannot be read or holds nil instead of an envelope.
    plat::Task<ProtocolRes> Request(const ProtocolReq& req) const;
    // The service's other method, which no game operation calls: the server's string answer to the three
    // values. Fails as Request does.
    plat::Task<std::string> Check(std::string userId, std::int32_t userType, std::string token) const;

  private:
    std::shared_ptr<plat::rpc::Channel> channel_;
};
