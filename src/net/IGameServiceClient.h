#pragma once

#include <memory>

#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "platform/async/Task.h"

namespace plat::rpc {
class Channel;
}

// The client of the game server's one service, "IGameService", over a channel. Bodies travel as the
// framed MessagePack documents of the codec; there is no header, deadline, cancellation or retry.
class IGameServiceClient {
  public:
    static constexpr const char* kRequestMethod = "/IGameService/Request";

    explicit IGameServiceClient(std::shared_ptr<plat::rpc::Channel> channel);

    // One unary call; resumes on the main thread. Fails with RpcError when gRPC fails the call, and with
    // WireError when the answer cannot be read or holds nil instead of an envelope.
    plat::Task<ProtocolRes> Request(const ProtocolReq& req) const;

  private:
    std::shared_ptr<plat::rpc::Channel> channel_;
};
