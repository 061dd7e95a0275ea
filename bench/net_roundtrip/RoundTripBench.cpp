#include <benchmark/benchmark.h>
#include <grpcpp/create_channel.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/security/credentials.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "net/ClientProto.h"
#include "net/Connecting.h"
#include "net/FrameRecords.h"
#include "net/GameService.h"
#include "net/MessageBody.h"
#include "net/ServerSettings.h"
#include "net/Service.h"
#include "platform/async/MainThread.h"
#include "platform/core/Template.h"
#include "platform/engine/Engine.h"
#include "platform/rpc/ByteBuffers.h"
#include "platform/time/FrameLoop.h"
#include "tests/support/game/GameTestServer.h"

namespace {

// Runs frames until the task is done, waiting between frames for completions from gRPC's threads as
// the real-time runner does.
template <class T>
void Pump(const plat::Task<T>& task) {
    while (!task.IsCompleted()) {
        plat::MainThread::WaitForPostOrIdle(std::chrono::seconds(10));
        plat::FrameLoop::RunFrame();
    }
}

GameTestServer& Server() {
    static GameTestServer server;
    static const bool scripted = [] {
        ServerTimeGetRes res;
        res.Date = plat::DateTime(2025, 1, 1, 12, 0, 0, plat::DateTimeKind::Utc);
        server.On<ServerTimeGetReq>().Reply(0, res);
        return true;
    }();
    static_cast<void>(scripted);
    return server;
}

// ServerTimeGet through Service: the frame with its overlay, the envelope, the codec, the channel and the
// completion marshalled back to a frame of the main thread.
void BM_ServiceCall(benchmark::State& state) {
    auto& server = Server();
    plat::EngineConfig config;
    config.stepMicros = 10'000;
    plat::Engine::Start(config);
    ServerSettings::Set({.Host = "127.0.0.1", .Port = server.Port()});
    plat::Instantiate(GameService::Prefab());
    plat::Instantiate(Connecting::Prefab());
    plat::FrameLoop::RunFrame();
    Pump(Service::ServerTimeGet());

    for (auto _ : state) {
        auto call = Service::ServerTimeGet();
        Pump(call);
        if (!call.Result()) state.SkipWithError("the call resolved to nothing");
    }
    plat::Engine::Stop();
}

// The same request bytes to the same server through a bare generic stub, waiting on a condition variable.
void BM_BareGenericStub(benchmark::State& state) {
    auto& server = Server();
    const Bytes encoded = EncodeBody(ClientProto::Req(std::make_shared<ServerTimeGetReq>()));
    const std::string body(encoded.begin(), encoded.end());
    auto channel = grpc::CreateChannel(server.Target(), grpc::InsecureChannelCredentials());
    grpc::GenericStub stub(channel);
    std::mutex mutex;
    std::condition_variable done;

    auto call = [&] {
        grpc::ClientContext context;
        grpc::ByteBuffer request = plat::rpc::ToByteBuffer(body);
        grpc::ByteBuffer response;
        bool finished = false;
        grpc::Status status;
        stub.UnaryCall(&context, "/IGameService/Request", grpc::StubOptions(), &request, &response,
                       [&](grpc::Status s) {
                           std::lock_guard lock(mutex);
                           status = std::move(s);
                           finished = true;
                           done.notify_one();
                       });
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished; });
        return status.ok() && response.Length() > 0;
    };
    call();
    for (auto _ : state)
        if (!call()) state.SkipWithError("the call failed");
}

BENCHMARK(BM_ServiceCall)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_BareGenericStub)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
