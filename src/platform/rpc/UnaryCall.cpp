#include "platform/rpc/UnaryCall.h"

#include <fmt/format.h>
#include <grpcpp/channel.h>
#include <grpcpp/generic/generic_stub.h>

#include <cassert>
#include <condition_variable>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/async/CompletionSource.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/base/Error.h"
#include "platform/log/Log.h"
#include "platform/rpc/ByteBuffers.h"

namespace plat::rpc {
namespace {

// Everything a call needs until gRPC reports its end; it is let go on the main thread. It holds the
// channel too, so a shutdown while the call runs does not take the channel from under it.
struct CallState {
    explicit CallState(std::string path) : method(std::move(path)), op("rpc " + method) {}
    std::shared_ptr<grpc::Channel> channel;
    std::string method;
    grpc::ClientContext context;
    grpc::ByteBuffer request;
    grpc::ByteBuffer response;
    ExternalOp op;
    CompletionSource<Reply> done;  // touched on the main thread only
};

// The calls in flight, so that engine stop can cancel them and wait until their replies are posted.
struct InFlight {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<CallState*, std::weak_ptr<CallState>> cancellable;
    int unposted = 0;
};

InFlight& Calls() {
    static InFlight calls;
    return calls;
}

Reply ToReply(const grpc::Status& status, const grpc::ByteBuffer& response) {
    Reply reply;
    reply.code = StatusCodeFromNumber(status.error_code());
    reply.message = status.error_message();
    if (status.ok()) reply.body = ToBytes(response);
    return reply;
}

void Deliver(std::shared_ptr<CallState> call, Reply reply) {
    MainThread::Post([call = std::move(call), reply = std::move(reply)]() mutable {
        // Bodies carry tokens and serial numbers: only the method and the status are logged.
        if (!reply.IsOk()) log::Debug(fmt::format("rpc {} failed: {}", call->method, ToString(reply.code)));
        call->done.TrySetResult(std::move(reply));
    });
}

}  // namespace

Task<Reply> UnaryCall(const Channel& channel, std::string method, std::string body) {
    assert(MainThread::IsCurrent() && "calls are made on the main thread");
    if (method.empty() || method.front() != '/') throw ArgumentError("an rpc method path starts with '/': " + method);
    auto call = std::make_shared<CallState>(std::move(method));
    auto task = call->done.GetTask();
    const auto& native = channel.Native();
    if (!native) {
        ExternalOp op = std::move(call->op);
        Deliver(call, Reply{StatusCode::Unavailable, "the channel is shut down", {}});
        return task;
    }
    call->channel = native;
    call->request = ToByteBuffer(body);
    auto& calls = Calls();
    {
        std::lock_guard lock(calls.mutex);
        calls.cancellable.emplace(call.get(), call);
        ++calls.unposted;
    }
    grpc::GenericStub stub(native);
    stub.UnaryCall(&call->context, call->method, grpc::StubOptions(), &call->request, &call->response,
                   [call](grpc::Status status) mutable {
                       auto& calls = Calls();
                       {
                           std::lock_guard lock(calls.mutex);
                           calls.cancellable.erase(call.get());
                       }
                       // The reply is posted before the operation ends, so a waiting frame loop
                       // always finds it; the state itself is released on the main thread.
                       ExternalOp op = std::move(call->op);
                       auto reply = ToReply(status, call->response);
                       Deliver(std::move(call), std::move(reply));
                       {
                           std::lock_guard lock(calls.mutex);
                           --calls.unposted;
                       }
                       calls.ended.notify_all();
                   });
    return task;
}

bool CancelAllCalls(std::chrono::milliseconds timeout) {
    auto& calls = Calls();
    std::vector<std::shared_ptr<CallState>> running;
    {
        std::lock_guard lock(calls.mutex);
        for (auto& [key, weak] : calls.cancellable)
            if (auto call = weak.lock()) running.push_back(std::move(call));
    }
    // Outside the lock: gRPC may run a completion inline, and the completion takes the lock.
    for (auto& call : running) call->context.TryCancel();
    running.clear();
    std::unique_lock lock(calls.mutex);
    return calls.ended.wait_for(lock, timeout, [&] { return calls.unposted == 0; });
}

void StopAll() {
    if (!CancelAllCalls()) log::Warning("rpc: calls still in flight at stop");
    Channel::ShutdownAll();
}

}  // namespace plat::rpc
