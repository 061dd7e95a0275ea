/*
 * Sends unary calls over a real channel to an in-process test server and checks replies, failure
 * codes and connection states. Each test gets its own server and a channel to it; Await drives a
 * call to its end and the result resumes on the main thread. Failures come back as a status in the
 * reply, not as exceptions. Hold and Release keep a reply back so that a test can act while a call
 * is in flight.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/MainThread.h"
#include "platform/base/Error.h"
#include "platform/rpc/Channel.h"
#include "platform/rpc/UnaryCall.h"
#include "platform/testing/RpcTestServer.h"
#include "platform/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace plat;
using plat::rpc::ConnectivityState;
using plat::rpc::StatusCode;
using plat::testing::RpcTestServer;

namespace {

constexpr const char* kMethod = "/IGameService/Request";

class Rpc : public plat::testing::EngineFixture {
  protected:
    // Declared before channel because members are initialised in order and the channel's
    // initialiser reads the server's target.
    RpcTestServer server;
    std::shared_ptr<rpc::Channel> channel = rpc::CreateInsecureChannel(server.Target());

    rpc::Reply Call(std::string body) { return Await(rpc::UnaryCall(*channel, kMethod, std::move(body))); }

    // The monitor goes while the engine still runs, so none of its posts outlives the test.
    void TearDown() override {
        // Takes things down from the client side inwards: channel, then server, then engine.
        channel.reset();
        server.Stop();
        EngineFixture::TearDown();
    }
};

TEST_F(Rpc, ACallReturnsTheServersBytesOnTheMainThread) {
    server.SetHandler([](const RpcTestServer::Request& r) { return RpcTestServer::Answer::Bytes(r.body + "|ok"); });
    // The length is given because the second byte is zero; built from a plain C string, the body
    // would stop after one byte.
    const std::string body("\x92\x00\xc0\xff", 4);
    bool onMainThread = false;
    // The coroutine's captures live in this lambda object, so it is kept in a named variable that
    // outlasts the await.
    auto caller = [&]() -> Task<rpc::Reply> {
        auto reply = co_await rpc::UnaryCall(*channel, kMethod, body);
        onMainThread = MainThread::IsCurrent();
        co_return reply;
    };
    auto reply = Await(caller());
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(reply.code, StatusCode::Ok);
    EXPECT_EQ(reply.body, body + "|ok");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, kMethod);
    EXPECT_EQ(server.Requests()[0].body, body);
}

TEST_F(Rpc, AFailingStatusReachesTheCallerWithItsMessage) {
    struct Case {
        RpcTestServer::Handler handler;
        StatusCode code;
        std::string message;
    };
    // Three ways to fail: the handler returns a status, the handler throws and its text becomes
    // the message of an Internal error, or no handler is set.
    const std::vector<Case> cases = {
        {[](auto&) { return RpcTestServer::Answer::Status(StatusCode::PermissionDenied, "トークン無効"); },
         StatusCode::PermissionDenied, "トークン無効"},
        {[](auto&) -> RpcTestServer::Answer { throw std::runtime_error("handler broke"); }, StatusCode::Internal,
         "handler broke"},
        {nullptr, StatusCode::Unimplemented, std::string("no handler for ") + kMethod},
    };
    for (const auto& c : cases) {
        server.SetHandler(c.handler);
        auto reply = Call("req");
        EXPECT_EQ(reply.code, c.code) << c.message;
        EXPECT_EQ(reply.message, c.message);
        EXPECT_TRUE(reply.body.empty());
    }
}

TEST_F(Rpc, ACallWithTheServerDownFailsWithUnavailableAtOnce) {
    server.Stop();
    // No wait for a connection: were the call to wait, the fixture would time out on it.
    auto reply = Call("req");
    EXPECT_EQ(reply.code, StatusCode::Unavailable);
    // The request did not reach the server; the status was made on the client's side.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Rpc, TheChannelReconnectsAfterTheServerRestartsOnTheSamePort) {
    server.SetHandler([](auto& r) { return RpcTestServer::Answer::Bytes(r.body); });
    ASSERT_EQ(Call("first").body, "first");
    ASSERT_EQ(channel->State(), ConnectivityState::Ready);
    int port = server.Port();

    server.Stop();
    // Waits until the channel has noticed the drop. Otherwise the second call could go out while
    // the state still read Ready.
    auto dropped = Await(channel->WaitForStateChange(ConnectivityState::Ready));
    EXPECT_NE(dropped, ConnectivityState::Ready);
    server.Restart();
    // The channel's target was fixed when it was created, so it can reconnect only if the port
    // stays the same.
    EXPECT_EQ(server.Port(), port);

    EXPECT_EQ(Call("second").body, "second");
    EXPECT_EQ(channel->State(), ConnectivityState::Ready);
    // The request log survives the restart: one entry from before it and one from after.
    ASSERT_EQ(server.Requests().size(), 2u);
}

TEST_F(Rpc, ConnectWaitsForReadyAndShutdownEndsStateWaitsAndRefusesCalls) {
    ASSERT_EQ(channel->State(), ConnectivityState::Idle) << "a channel connects on demand";
    Await(channel->Connect());
    ASSERT_EQ(channel->State(), ConnectivityState::Ready);
    auto wait = channel->WaitForStateChange(ConnectivityState::Ready);
    channel->Shutdown();
    // No frame has run since Shutdown, so the pending wait was completed within that call.
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.Result(), ConnectivityState::Shutdown);
    EXPECT_EQ(channel->State(), ConnectivityState::Shutdown);
    // After shutdown the two entry points differ: Connect throws, while a call returns a reply
    // with Unavailable.
    EXPECT_THROW(Await(channel->Connect()), InvalidOperationError);
    auto reply = Call("late");
    EXPECT_EQ(reply.code, StatusCode::Unavailable);
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(Rpc, AHeldReplyLetsVirtualTimeRunUntilItIsReleased) {
    server.SetHandler([](auto& r) { return RpcTestServer::Answer::Bytes(r.body); });
    server.Hold();
    FreeRunExternal();
    auto call = rpc::UnaryCall(*channel, kMethod, "held");
    // The request must have arrived before time is measured, so that what is pending is the reply
    // and not the connection.
    ASSERT_TRUE(server.WaitForRequests(1));
    auto start = Time::RealMicros();
    Frame(150);
    EXPECT_FALSE(call.IsCompleted());
    // 150 frames of 10 ms make 1'500'000 microseconds, so the open call did not hold the clock
    // back.
    EXPECT_EQ(Time::RealMicros() - start, 1'500'000);
    // Released before the await, since the call cannot finish while its reply is held.
    server.Release();
    FreeRunExternal(false);
    EXPECT_EQ(Await(call).body, "held");
}

TEST_F(Rpc, StopAllCancelsTheCallsInFlightAndShutsTheChannelsDown) {
    server.Hold();
    auto call = rpc::UnaryCall(*channel, kMethod, "stranded");
    ASSERT_TRUE(server.WaitForRequests(1));
    rpc::StopAll();
    EXPECT_EQ(channel->State(), ConnectivityState::Shutdown);
    // A call already in flight ends as Cancelled, unlike one started after shutdown, which gets
    // Unavailable.
    EXPECT_EQ(Await(call).code, StatusCode::Cancelled);
}

TEST(RpcTestServer, WelcomesPingsAtTheClientsKeepAliveInterval) {
    // Otherwise a quiet call draws GOAWAY "too_many_pings" after a few pings.
    const rpc::ChannelArgs client;
    auto args = RpcTestServer::ServerArguments();
    // The server's shortest accepted ping gap must not exceed the client's ping interval, or
    // regular keep-alives would count as too early.
    EXPECT_LE(args.at("grpc.http2.min_ping_interval_without_data_ms"), client.keepaliveTimeMs);
    EXPECT_EQ(args.at("grpc.http2.max_ping_strikes"), 0) << "0 allows any number of early pings";
    EXPECT_EQ(args.at("grpc.keepalive_permit_without_calls"), 1);
}

}  // namespace
