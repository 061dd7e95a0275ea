/*
 * Runs the game's connection against a test server: request bytes, heartbeat, reconnecting,
 * pausing, shutdown and the Check call. Two clocks are in play. Frames move the virtual time that
 * paces the heartbeat, while the native gRPC channel notices a lost or restored server in
 * wall-clock time, so tests wait for it with WaitNative before relying on its state. Sending and
 * answering are also separate steps: SettleCalls runs frames until answers have been handled, and
 * only then are server counts and logs compared.
 */
#include <grpcpp/channel.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/player/UserManager.h"
#include "net/ClientProto.h"
#include "net/FrameRecords.h"
#include "net/GameService.h"
#include "net/IGameServiceClient.h"
#include "net/MessageBody.h"
#include "net/RpcError.h"
#include "net/Service.h"
#include "platform/async/ExternalOp.h"
#include "platform/async/MainThread.h"
#include "platform/log/Log.h"
#include "platform/rpc/ConnectivityState.h"
#include "platform/time/Time.h"
#include "tests/support/game/GameServerFixture.h"

using plat::log::Level;
using plat::rpc::ConnectivityState;

namespace {

constexpr std::int64_t kSecond = 1'000'000;

// Blocks until the native channel leaves, or reaches, the ready state: gRPC reconnects on its own
// wall-clock backoff, which virtual time cannot hurry.
bool WaitNative(const plat::rpc::Channel& channel, bool ready) {
    // The wait is bounded at ten real seconds; when they run out the function returns false and
    // the caller's ASSERT ends the test.
    const auto deadline = gpr_time_add(gpr_now(GPR_CLOCK_REALTIME), gpr_time_from_seconds(10, GPR_TIMESPAN));
    const auto& native = channel.Native();
    if (ready) return native->WaitForConnected(deadline);
    // The state is looked at first, because waiting for a change away from ready would return at
    // once or mislead if the channel had already left it. Passing false reads the state without
    // asking for a connection.
    return native->GetState(false) != GRPC_CHANNEL_READY || native->WaitForStateChange(GRPC_CHANNEL_READY, deadline);
}

class Connection : public GameServerFixture {
  protected:
    std::int64_t startedAt = 0;  // the real time at which GameService started

    void SetUp() override {
        GameServerFixture::SetUp();
        // Taken straight after the fixture has started the service, so that the beats can be
        // expected at 30, 60 and 90 seconds from here.
        startedAt = plat::Time::RealMicros();
        server.On<ServerTimeGetReq>().Reply(0, ServerTimeGetRes{});
    }

    void RunToReal(std::int64_t micros) {
        while (plat::Time::RealMicros() < micros) Frame();
    }
    // Runs until every call in flight has been answered and its answer handled. The channel's own
    // state changes (a reconnect attempt after a stop, say) each take a frame while a call waits.
    void SettleCalls() {
        ASSERT_TRUE(RunUntil([] { return plat::ExternalOp::InFlight() == 0 && plat::MainThread::Pending() == 0; }));
    }
    std::size_t Heartbeats() const { return server.RequestsOf<AliveReq>().size(); }
};

// A response envelope with a seventh position that the client skips, so that the document is framed
// as an LZ4 block.
Bytes PaddedAnswer(const ServerTimeGetRes& record) {
    // The seven positions are the result 0, the record, four false flags and the padding. The 80
    // characters lift the document over kCompressFrom, which a bare time answer might not reach.
    WireWriter w;
    w.Array(7);
    w.Int(std::int16_t{0});
    Wire<std::shared_ptr<IProtocol>>::Write(w, std::make_shared<ServerTimeGetRes>(record));
    for (int flag = 0; flag < 4; ++flag) w.Bool(false);
    w.Str(std::string(80, 'p'));
    return w.Finish();
}

TEST_F(Connection, SendsTheCodecsBytesAndReadsAnLz4FramedAnswer) {
    UserManager::UserSN = 4321;
    ServerTimeGetRes answer;
    answer.Date = plat::DateTime(2025, 6, 30, 23, 59, 58, plat::DateTimeKind::Utc);
    const Bytes document = PaddedAnswer(answer);
    // These two checks guard the test's own premise: without the padding taking effect, the call
    // below would pass without ever reading a compressed answer. 0xc9 is MessagePack's ext 32
    // marker.
    ASSERT_GE(document.size(), kCompressFrom);
    ASSERT_EQ(FrameBody(document).front(), 0xc9) << "the answer travels as an LZ4 block";
    server.On<ServerTimeGetReq>().Document(document);

    auto res = Await(Service::ServerTimeGet());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->Date, answer.Date);

    // Built with the same serial number still installed, so the body on the wire can be compared
    // whole.
    const Bytes expected = EncodeBody(ClientProto::Req(std::make_shared<ServerTimeGetReq>()));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "/IGameService/Request");
    EXPECT_EQ(requests[0].Body, std::string(expected.begin(), expected.end()));
    UserManager::UserSN = -1;
}

TEST_F(Connection, TheHeartbeatGoesEveryThirtySecondsOfRealTimeAtAnyGameSpeed) {
    for (float scale : {1.0f, 0.0f, 2.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        // Each scale gets a fresh server and service. The first TearDown pairs with the SetUp that
        // the framework ran, and the last SetUp is paired by the framework's own TearDown.
        TearDown();
        SetUp();
        plat::Time::SetTimeScale(scale);
        const std::size_t before = Heartbeats();
        // Empty at first, like Service::lastReq before any beat; afterwards it holds the previous
        // request, so an unchanged pointer means that nothing new was sent.
        std::shared_ptr<const ProtocolReq> last;
        for (int k = 1; k <= 3; ++k) {
            // Stops 10 ms short of the beat, at 29.99 s for k = 1, so that the single Frame below
            // is the one that crosses 30 s.
            RunToReal(startedAt + k * 30 * kSecond - 10'000);
            EXPECT_EQ(Service::lastReq, last) << "nothing sent before " << k * 30 << " s";
            EXPECT_EQ(Heartbeats(), before + k - 1);
            Frame();
            ASSERT_TRUE(Service::lastReq);
            EXPECT_TRUE(ProtocolCast<AliveReq>(Service::lastReq->Req));
            last = Service::lastReq;
            // lastReq is set on sending, but the server's count is reliable only once the call has
            // been answered.
            SettleCalls();
            EXPECT_EQ(Heartbeats(), before + k);
        }
    }
}

TEST_F(Connection, TheHeartbeatCopiesOnlyMaintenanceWhateverTheResult) {
    struct Case {
        std::string what;
        std::int16_t result;
        EnvelopeFlags flags;
        bool maintenance;
    };
    const std::vector<Case> cases = {
        {"maintenance with result 99", 99, {.IsMaintenance = true}, true},
        {"a new patch and a new client", 0, {.IsNewPatch = true, .IsNewVersion = true}, false},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, or the maintenance flag copied in the first would still be set in
        // the second.
        UserManager::IsMaintenance = false;
        server.On<AliveReq>().Reply(c.result, AliveRes{}).Flags(c.flags);
        // Each case uses the next beat: the first is answered by 30.01 s, the second by 60.01 s.
        RunToReal(startedAt + ++k * 30 * kSecond + 10'000);
        SettleCalls();
        EXPECT_EQ(UserManager::IsMaintenance, c.maintenance);
        EXPECT_FALSE(UserManager::IsNewPatch);
        EXPECT_FALSE(UserManager::IsNewClient);
        // Even result 99 must pass quietly: a heartbeat's failing result is neither logged as an
        // error nor shown to the player.
        EXPECT_TRUE(Log().Lines(Level::Error).empty());
        EXPECT_FALSE(connecting->IsShown());
    }
}

TEST_F(Connection, WithTheServerDownEachHeartbeatFailureIsLoggedOnceAndTheTimerGoesOn) {
    server.Stop();
    const std::string failure = "Alive: /IGameService/Request failed: Unavailable";
    for (int k = 1; k <= 3; ++k) {
        RunToReal(startedAt + k * 30 * kSecond + 10'000);
        SettleCalls();
        EXPECT_EQ(Log().Count(Level::Error, failure), k);
        EXPECT_EQ(Log().Lines(Level::Error).size(), static_cast<std::size_t>(k)) << "one line per failed beat";
        EXPECT_FALSE(connecting->IsShown()) << "the heartbeat never shows the overlay";
    }
    // The failure must arrive as the heartbeat's own line and not escape from its task as an
    // unhandled exception.
    for (const auto& line : Log().Lines(Level::Error)) EXPECT_EQ(line.find("Unhandled exception"), std::string::npos);
    // The connection's own rule: the monitor asks for the connection again.
    EXPECT_TRUE(Log().Contains(Level::Info, "再接続"));
    EXPECT_FALSE(UserManager::IsMaintenance);
    EXPECT_EQ(Heartbeats(), 0u);
}

TEST_F(Connection, ReconnectsOnTheSameChannelAfterTheServerComesBack) {
    Await(Service::ServerTimeGet());
    // Holds the channel itself, so that the comparison after the restart can tell a reconnect from
    // a replacement.
    const auto channel = service->channel;
    ASSERT_EQ(channel->State(), ConnectivityState::Ready);

    server.Stop();
    // The loss must have been noticed before the restart; otherwise the wait for ready below could
    // succeed on the old connection's state.
    ASSERT_TRUE(WaitNative(*channel, false));
    ASSERT_TRUE(RunUntil([&] { return Log().Contains(Level::Info, "再接続"); }));
    server.Restart();
    ASSERT_TRUE(WaitNative(*channel, true));

    EXPECT_TRUE(Await(Service::ServerTimeGet()));
    EXPECT_EQ(service->channel, channel);
    // The server's request list spans the restart: one call before it and one after.
    EXPECT_EQ(server.RequestsOf<ServerTimeGetReq>().size(), 2u);
}

TEST_F(Connection, ACallThatCannotConnectFailsAtOnceWithUnavailableAndIsNotRetried) {
    Await(Service::ServerTimeGet());
    server.Stop();
    // While the channel still counts as ready, a call could start on the dying connection; this
    // test is about one that finds no connection.
    ASSERT_TRUE(WaitNative(*service->channel, false));

    try {
        Await(Service::ServerTimeGet());
        ADD_FAILURE() << "the call succeeded with the server down";
    } catch (const RpcError& e) {
        EXPECT_EQ(e.Code(), plat::rpc::StatusCode::Unavailable);
    }
    server.Restart();
    ASSERT_TRUE(WaitNative(*service->channel, true));
    // Gives a held-back retry the chance to reach the restarted server. The count stays at 1, the
    // call made before the stop.
    Frame(10);
    EXPECT_EQ(server.RequestsOf<ServerTimeGetReq>().size(), 1u);
}

TEST_F(Connection, PauseAndResumeLogTheirLineAndTheChannelStateAndSendNothing) {
    Await(Service::ServerTimeGet());
    const auto sent = server.Requests().size();
    Log().Clear();
    AppPause(true);
    // The whole list is compared, so the order matters and any extra line fails; the log is
    // cleared before each switch for that reason.
    EXPECT_EQ(Log().Lines(Level::Info), (std::vector<std::string>{"アプリケーションポーズ状態", "Ready"}));
    Log().Clear();
    AppPause(false);
    EXPECT_EQ(Log().Lines(Level::Info), (std::vector<std::string>{"アプリケーションポーズ復帰状態", "Ready"}));
    EXPECT_EQ(server.Requests().size(), sent);
}

TEST_F(Connection, ASecondGameServiceLeavesOneChannelAndOneHeartbeat) {
    auto copy = plat::Instantiate(GameService::Prefab());
    Frame();
    // The copy has lost its component after one frame, and a single beat at 30 s shows that it
    // left no second timer behind.
    EXPECT_FALSE(copy->GetComponent<GameService>());
    EXPECT_EQ(GameService::Instance(), service);
    RunToReal(startedAt + 30 * kSecond + 10'000);
    SettleCalls();
    EXPECT_EQ(Heartbeats(), 1u);
}

TEST_F(Connection, DestroyingGameServiceShutsTheChannelDownAndEndsTheHeartbeat) {
    Await(Service::ServerTimeGet());
    const auto channel = service->channel;
    // Counted while the service is alive, so that a lower count after Destroy shows that something
    // it kept running has ended.
    const int frames = LiveFrames();
    plat::Destroy(service->GetGameObject());
    Frame();
    EXPECT_EQ(channel->State(), ConnectivityState::Shutdown);
    EXPECT_LT(LiveFrames(), frames) << "the channel monitor ends";
    // One second past the first beat's due time, so a timer that survived would have sent by now.
    RunToReal(startedAt + 31 * kSecond);
    EXPECT_EQ(Heartbeats(), 0u);
    EXPECT_FALSE(Log().Contains("再接続"));
}

TEST_F(Connection, CheckSendsItsThreeValuesAsOneArrayAndResolvesToTheServersString) {
    // Unanswered, the server refuses the method: the call fails as Request would.
    auto refused = service->client->Check("uid-1", 3, "tok");
    ASSERT_TRUE(RunUntil([&] { return refused.IsCompleted(); }));
    EXPECT_THROW(refused.Result(), RpcError);

    server.AnswerCheck("checked");
    const std::string longToken(80, 't');  // past 64 bytes the body goes as an LZ4 block
    EXPECT_EQ(Await(service->client->Check("uid-1", 3, "tok")), "checked");
    EXPECT_EQ(Await(service->client->Check("uid-2", -1, longToken)), "checked");

    const auto checks = server.ChecksReceived();
    // The refused call is recorded as well, at index 0, so the answered ones are at 1 and 2.
    ASSERT_EQ(checks.size(), 3u);
    EXPECT_EQ(checks[1].userId, "uid-1");
    EXPECT_EQ(checks[1].userType, 3);
    EXPECT_EQ(checks[1].token, "tok");
    EXPECT_EQ(checks[2].userType, -1);
    EXPECT_EQ(checks[2].token, longToken);
    std::vector<std::string> bodies;
    for (const auto& r : server.Requests())
        if (r.Method == IGameServiceClient::kCheckMethod) bodies.push_back(r.Body);
    // 93 opens an array of three, a5 a string of five bytes, 03 is the user type and a3 a string
    // of three bytes.
    EXPECT_EQ(bodies.at(1), "\x93\xa5uid-1\x03\xa3tok") << "a plain array: [userId, userType, token]";
    EXPECT_EQ(static_cast<unsigned char>(bodies.at(2).at(0)), 0xc9) << "framed as an LZ4 block";
    Log().ExpectNoSecrets({"tok", longToken});
}

}  // namespace

namespace {

TEST_F(Connection, StoppingTheClientWhileItReconnectsLogsNoUnhandledFailure) {
    Await(Service::ServerTimeGet());
    const auto channel = service->channel;
    server.Stop();
    ASSERT_TRUE(WaitNative(*channel, false));
    ASSERT_TRUE(RunUntil([&] { return Log().Contains(Level::Info, "再接続"); }));
    // A heartbeat may have gone out against the stopped server by now (the frames run fast while the
    // channel notices); its failure is reported, so it is waited for before the stop.
    ASSERT_TRUE(RunUntil([] { return plat::ExternalOp::InFlight() == 0; }));
    // Compared as a list rather than expected to be empty, because a failed heartbeat may already
    // have logged its line.
    const auto before = Log().Lines(Level::Error);

    plat::Destroy(service->GetGameObject());
    // Lets the pending reconnect work see the shutdown and finish; a failure escaping from it
    // would show up in the log here.
    Frame(3);
    EXPECT_TRUE(channel->IsShutdown());
    EXPECT_EQ(Log().Lines(Level::Error), before) << "stopping is no failure";
}

}  // namespace
