#pragma once

#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "net/FrameRecords.h"
#include "net/IGameServiceClient.h"
#include "net/IProtocol.h"
#include "net/ProtocolReq.h"
#include "net/ProtocolRes.h"
#include "platform/rpc/StatusCode.h"
#include "platform/testing/RpcTestServer.h"

// The flags a response envelope carries besides its result.
struct EnvelopeFlags {
    bool IsNewPatch = false;
    bool IsNewVersion = false;
    bool IsMaintenance = false;
    bool IsAuth = false;
};

// The game server as the client sees it, on 127.0.0.1: every request is read with the client's own codec,
// recorded, and answered from a script per request record class. Needs neither the engine nor GoogleTest,
// so a process of its own can run it. Thread-safe.
//
//     server.On<GachaPlayReq>().Reply(0, GachaPlayRes{...});
//     server.On<AliveReq>().Reply(99).Flags({.IsMaintenance = true});
//     server.On<ServerTimeGetReq>().Status(plat::rpc::StatusCode::Unavailable).Reply(0, ServerTimeGetRes{...});
//
// A script's answers are given in order and its last answer repeats. Alive is answered with result 0 and an
// AliveRes until a test scripts it; any other request without a script is answered Unimplemented.
class GameTestServer {
  public:
    class Script {
      public:
        // An envelope with this result and record (nothing: nil in its place).
        Script& Reply(std::int16_t result, std::shared_ptr<IProtocol> record = nullptr);
        template <class Res>
        requires std::derived_from<Res, IProtocol> Script& Reply(std::int16_t result, Res record) {
            return Reply(result, std::make_shared<Res>(std::move(record)));
        }
        // The flags of the answer given last.
        Script& Flags(EnvelopeFlags flags);
        // The answer given last goes out unframed, also from 64 bytes on.
        Script& Plain();
        // These bytes as the body, as they stand.
        Script& Raw(std::string body);
        // This document as the body, framed as the codec frames one (LZ4 from 64 bytes on).
        Script& Document(const std::vector<std::uint8_t>& document);
        // A transport status instead of an answer.
        Script& Status(plat::rpc::StatusCode code, std::string message = {});

      private:
        friend class GameTestServer;
        struct Answer {
            enum class Kind { Envelope, Body, Status } kind = Kind::Envelope;
            ProtocolRes envelope;
            bool plain = false;
            std::string body;
            plat::rpc::StatusCode code = plat::rpc::StatusCode::Ok;
            std::string message;
        };

        explicit Script(std::mutex& mutex) : mutex_(&mutex) {}
        Script& Add(Answer answer);
        Answer& Last();
        Answer Next();  // under the server's lock

        std::mutex* mutex_;
        std::vector<Answer> answers_;
        std::size_t next_ = 0;
    };

    // One request as it arrived.
    struct Received {
        std::string Method;
        std::string Body;
        std::shared_ptr<ProtocolReq> Envelope;  // nothing when the body is no request envelope
    };

    // Port 0 takes an ephemeral port; a restart keeps it.
    explicit GameTestServer(int port = 0);
    ~GameTestServer();
    GameTestServer(const GameTestServer&) = delete;
    GameTestServer& operator=(const GameTestServer&) = delete;

    int Port() const { return rpc_.Port(); }
    std::string Target() const { return rpc_.Target(); }

    // The script for requests carrying a Req, started afresh.
    template <class Req>
    requires std::derived_from<Req, IProtocol> Script& On() {
        static_cast<void>(Req::kReadable);
        return Fresh(typeid(Req));
    }
    // The script for requests that no script of their own answers, nil records included.
    Script& OnAny();
    // Answers the method Check with this string from now on; until then Check is Unimplemented.
    void AnswerCheck(std::string answer);
    // The arguments of each Check call so far, as the server read them.
    std::vector<CheckArguments> ChecksReceived() const;

    // Every request so far, in arrival order, across restarts.
    std::vector<Received> Requests() const;
    // The request records of one class, in arrival order.
    template <class Req>
    std::vector<std::shared_ptr<Req>> RequestsOf() const {
        std::vector<std::shared_ptr<Req>> found;
        for (const auto& r : Requests())
            if (auto req = r.Envelope ? ProtocolCast<Req>(r.Envelope->Req) : nullptr) found.push_back(std::move(req));
        return found;
    }
    // Blocks until n requests have arrived in all; false on timeout.
    bool WaitForRequests(std::size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        return rpc_.WaitForRequests(n, timeout);
    }

    // Held requests wait, read but unanswered, until Release answers them in arrival order.
    void Hold() { rpc_.Hold(); }
    void Release() { rpc_.Release(); }
    // Stop answers held requests Unavailable and closes the port; Restart listens on the same port again.
    void Stop() { rpc_.Stop(); }
    void Restart() { rpc_.Restart(); }
    bool IsRunning() const { return rpc_.IsRunning(); }

  private:
    Script& Fresh(std::type_index type);
    plat::testing::RpcTestServer::Answer Handle(const plat::testing::RpcTestServer::Request& request);

    mutable std::mutex mutex_;
    std::map<std::type_index, Script> scripts_;
    Script any_;
    Script alive_;
    std::optional<std::string> checkAnswer_;
    plat::testing::RpcTestServer rpc_;  // last: it stops before the scripts go
};
