/*
 * Runs a gRPC server on the callback API that takes any method name and passes raw bytes. Each
 * call reads one message and logs it, then is either answered by the handler or parked in the held
 * list until a release, a stop or a cancellation answers it. Handler, flags, held list and log
 * share one mutex and outlive restarts, while the gRPC server and its service are rebuilt at each
 * start. Handlers and answers run with that mutex released.
 */
#include "platform/testing/RpcTestServer.h"

#include <grpcpp/generic/async_generic_service.h>
#include <grpcpp/security/server_credentials.h>
#include <grpcpp/server.h>
#include <grpcpp/server_builder.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>

#include "platform/rpc/ByteBuffers.h"

namespace plat::testing {
namespace {

using Answer = RpcTestServer::Answer;
using Request = RpcTestServer::Request;

class Call;

// What the calls share with the server object; it outlives every call, restarts included.
struct Shared {
    mutable std::mutex mutex;
    std::condition_variable arrived;
    RpcTestServer::Handler handler;
    bool holding = false;
    bool stopping = false;
    std::deque<std::shared_ptr<Call>> held;
    std::vector<Request> log;
};

// Copies the handler under the lock and runs the copy outside it, so a handler may itself call
// SetHandler() or Requests() without deadlock. Exceptions become an Internal answer here, so they
// never unwind into gRPC's threads.
Answer Handle(Shared& shared, const Request& request) {
    RpcTestServer::Handler handler;
    {
        std::lock_guard lock(shared.mutex);
        handler = shared.handler;
    }
    if (!handler) return Answer::Status(rpc::StatusCode::Unimplemented, "no handler for " + request.method);
    try {
        return handler(request);
    } catch (const std::exception& e) {
        return Answer::Status(rpc::StatusCode::Internal, e.what());
    } catch (...) {
        return Answer::Status(rpc::StatusCode::Internal, "the handler failed");
    }
}

// One call: read the single request, then answer once. The call keeps itself alive until gRPC is
// done with it, and the held list shares it, so a cancelled call is never answered after it is gone.
class Call final : public grpc::ServerGenericBidiReactor {
  public:
    static Call* Start(Shared& shared, std::string method) {
        auto call = std::shared_ptr<Call>(new Call(shared, std::move(method)));
        // Set before the read starts: OnReadDone shares this pointer with the held list, and it
        // alone keeps the call alive once the local goes.
        call->self_ = call;
        call->StartRead(&call->request_);
        return call.get();
    }

    // Only the first answer counts: a release can race a cancellation.
    void Answer(const RpcTestServer::Answer& answer) {
        // exchange returns the previous value, so exactly one caller sees false and goes on; a
        // reactor may be finished only once.
        if (answered_.exchange(true)) return;
        if (answer.code == rpc::StatusCode::Ok) {
            // The buffer is a member because it must live until gRPC has finished the write, after
            // this function has returned.
            response_ = rpc::ToByteBuffer(answer.body);
            StartWriteAndFinish(&response_, grpc::WriteOptions(), grpc::Status::OK);
        } else {
            Finish(grpc::Status(static_cast<grpc::StatusCode>(answer.code), answer.message));
        }
    }

    const Request& Read() const { return read_; }

    void OnReadDone(bool ok) override {
        if (!ok) {
            Answer(Answer::Status(rpc::StatusCode::Cancelled, "no request"));
            return;
        }
        read_ = Request{method_, rpc::ToBytes(request_)};
        bool held = false;
        {
            // Logging and parking happen under one lock, so a waiter that sees the request in the
            // log can call Release() and find the held call in the list.
            std::lock_guard lock(shared_.mutex);
            shared_.log.push_back(read_);
            // Once stopping is set, Close() has already emptied the list and would not answer a
            // call parked later, so such a call is answered at once.
            held = shared_.holding && !shared_.stopping;
            if (held) shared_.held.push_back(self_);
        }
        shared_.arrived.notify_all();
        if (!held) Answer(Handle(shared_, read_));
    }

    void OnCancel() override {
        {
            std::lock_guard lock(shared_.mutex);
            // Finds nothing if a release or stop has already swapped the list out; then whichever
            // answer comes first wins.
            std::erase(shared_.held, self_);
        }
        Answer(Answer::Status(rpc::StatusCode::Cancelled, "cancelled"));
    }

    // This may drop the last reference and destroy the call, so nothing may touch its members
    // afterwards. A release still going through its own list keeps the call alive until it is
    // done.
    void OnDone() override { self_.reset(); }

  private:
    Call(Shared& shared, std::string method) : shared_(shared), method_(std::move(method)) {}

    Shared& shared_;
    std::string method_;
    grpc::ByteBuffer request_;
    grpc::ByteBuffer response_;
    Request read_;
    std::atomic<bool> answered_{false};
    std::shared_ptr<Call> self_;
};

class Service final : public grpc::CallbackGenericService {
  public:
    explicit Service(Shared& shared) : shared_(shared) {}

    grpc::ServerGenericBidiReactor* CreateReactor(grpc::GenericCallbackServerContext* context) override {
        return Call::Start(shared_, context->method());
    }

  private:
    Shared& shared_;
};

}  // namespace

class RpcTestServer::Impl {
  public:
    Shared shared;
    int port = 0;
    std::unique_ptr<Service> service;
    std::unique_ptr<grpc::Server> server;  // after its service, so it goes first

    // Needs any earlier server closed first, because replacing the service destroys the one that
    // server would still be using. gRPC writes the bound port into port during BuildAndStart, so a
    // wanted 0 ends up as the real number.
    void Listen(int wanted) {
        grpc::ServerBuilder builder;
        builder.AddListeningPort("127.0.0.1:" + std::to_string(wanted), grpc::InsecureServerCredentials(), &port);
        for (auto& [name, value] : ServerArguments()) builder.AddChannelArgument(name, value);
        // gRPC ties a service to one server, so each start has its own.
        service = std::make_unique<Service>(shared);
        builder.RegisterCallbackGenericService(service.get());
        server = builder.BuildAndStart();
        if (!server || port == 0) {
            server.reset();
            throw std::runtime_error("RpcTestServer cannot listen on 127.0.0.1:" + std::to_string(wanted));
        }
        std::lock_guard lock(shared.mutex);
        shared.stopping = false;
    }

    // Does nothing when already stopped, so Stop(), Restart() and the destructor can follow one
    // another. The holding flag is left alone: if Hold() was in force, calls after a restart are
    // held again.
    void Close() {
        if (!server) return;
        std::deque<std::shared_ptr<Call>> held;
        {
            std::lock_guard lock(shared.mutex);
            shared.stopping = true;
            held.swap(shared.held);
        }
        // Answered before the shutdown, so held clients see Unavailable rather than the
        // cancellation that follows the grace period.
        for (auto& call : held) call->Answer(Answer::Status(rpc::StatusCode::Unavailable, "the server stopped"));
        // Calls still reading are cancelled after a short grace.
        server->Shutdown(gpr_time_add(gpr_now(GPR_CLOCK_MONOTONIC), gpr_time_from_millis(100, GPR_TIMESPAN)));
        server->Wait();
        server.reset();
    }
};

std::map<std::string, int> RpcTestServer::ServerArguments() {
    return {
        // The client pings every 2 s; without these three the server counts its pings as abuse
        // and answers GOAWAY "too_many_pings".
        {"grpc.http2.min_ping_interval_without_data_ms", 1000},
        {"grpc.http2.max_ping_strikes", 0},
        {"grpc.keepalive_permit_without_calls", 1},
        // A fixed port already taken fails at start rather than sharing its connections.
        {"grpc.so_reuseport", 0},
    };
}

RpcTestServer::RpcTestServer(int port) : impl_(std::make_unique<Impl>()) {
    impl_->Listen(port);
}

RpcTestServer::~RpcTestServer() {
    Stop();
}

int RpcTestServer::Port() const {
    return impl_->port;
}

std::string RpcTestServer::Target() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

void RpcTestServer::SetHandler(Handler handler) {
    std::lock_guard lock(impl_->shared.mutex);
    impl_->shared.handler = std::move(handler);
}

void RpcTestServer::Hold() {
    std::lock_guard lock(impl_->shared.mutex);
    impl_->shared.holding = true;
}

// Runs the handler on the caller's thread, one held call after another. The list is swapped out
// first, so new calls are answered on server threads meanwhile. A call cancelled after the swap
// still reaches the handler, but its answer is discarded.
void RpcTestServer::Release() {
    auto& shared = impl_->shared;
    std::deque<std::shared_ptr<Call>> held;
    {
        std::lock_guard lock(shared.mutex);
        shared.holding = false;
        held.swap(shared.held);
    }
    for (auto& call : held) call->Answer(Handle(shared, call->Read()));
}

std::vector<RpcTestServer::Request> RpcTestServer::Requests() const {
    std::lock_guard lock(impl_->shared.mutex);
    return impl_->shared.log;
}

bool RpcTestServer::WaitForRequests(size_t n, std::chrono::milliseconds timeout) {
    auto& shared = impl_->shared;
    std::unique_lock lock(shared.mutex);
    // The log is never cleared, so n counts from construction: after two earlier requests, waiting
    // for one more takes n = 3.
    return shared.arrived.wait_for(lock, timeout, [&] { return shared.log.size() >= n; });
}

void RpcTestServer::Stop() {
    impl_->Close();
}

void RpcTestServer::Restart() {
    impl_->Close();
    // Reuses the port bound before: a server built with port 0 that was given 50123 asks for 50123
    // again, so Target() stays the same.
    impl_->Listen(impl_->port);
}

bool RpcTestServer::IsRunning() const {
    return impl_->server != nullptr;
}

}  // namespace plat::testing
