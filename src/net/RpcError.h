#pragma once

#include <string>
#include <utility>

#include "platform/base/Error.h"
#include "platform/rpc/StatusCode.h"

// A call that gRPC ended with a status other than OK. The text names the method and the status only:
// a status message comes from the peer and is kept apart.
class RpcError : public plat::Error {
  public:
    RpcError(std::string method, plat::rpc::StatusCode code, std::string message)
        : plat::Error(method + " failed: " + std::string(plat::rpc::ToString(code))),
          code_(code),
          message_(std::move(message)) {}

    plat::rpc::StatusCode Code() const { return code_; }
    const std::string& StatusMessage() const { return message_; }

  private:
    plat::rpc::StatusCode code_;
    std::string message_;
};
