#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rpc/StatusCode.h"

namespace plat::testing {

// A gRPC server on 127.0.0.1 that answers every method with bytes from a handler. It needs neither
// the engine nor GoogleTest, so a process of its own can run it. Thread-safe. The handler runs once
// per call when the reply goes out: on a server thread, or in Release() for a held call.
class RpcTestServer {
  public:
    struct Request {
        std::string method;  // "/IGameService/Request"
        std::string body;
    };
    struct Answer {
        rpc::StatusCode code = rpc::StatusCode::Ok;
        std::string message;
        std::string body;

        static Answer Bytes(std::string body) { return {rpc::StatusCode::Ok, {}, std::move(body)}; }
        static Answer Status(rpc::StatusCode code, std::string message) { return {code, std::move(message), {}}; }
    };
    using Handler = std::function<Answer(const Request&)>;

    // Starts at once; port 0 takes an ephemeral port. Throws std::runtime_error when it cannot bind.
    explicit RpcTestServer(int port = 0);
    ~RpcTestServer();
    RpcTestServer(const RpcTestServer&) = delete;
    RpcTestServer& operator=(const RpcTestServer&) = delete;

    int Port() const;
    std::string Target() const;  // "127.0.0.1:<port>"

    // Without a handler every call is answered Unimplemented. A handler that throws answers Internal.
    void SetHandler(Handler handler);

    // Held calls wait, read but unanswered, until Release() answers them in arrival order.
    void Hold();
    void Release();

    // Every request read so far, in arrival order, across restarts.
    std::vector<Request> Requests() const;
    // Blocks until n requests have arrived in all; false on timeout.
    bool WaitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Stop answers held calls Unavailable and closes the port; Restart listens on the same port again.
    void Stop();
    void Restart();
    bool IsRunning() const;

    // The integer arguments every start applies, keep-alive policy included.
    static std::map<std::string, int> ServerArguments();

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plat::testing
