#pragma once

#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <span>
#include <string>

#include "net/AccountRecords.h"
#include "net/IGameServiceClient.h"
#include "net/MessageBody.h"
#include "net/ProtocolID.h"
#include "net/QuestRecords.h"
#include "net/StartRes.h"
#include "platform/device/DateTime.h"
#include "platform/rpc/ByteBuffers.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

// The demo server on 127.0.0.1 for one freshly registered account, its state in a fresh folder named after
// the test, its clock a virtual one the test moves. Requests go as the client frames them (game calls
// with the account's token) over a loopback gRPC channel, so the server's own transport answers them.
class DemoAccountFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { NewPlayer::LoadTables("assets/master"); }
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("demo-" + std::string(test->test_suite_name()) + "-" + std::string(test->name()));
        std::filesystem::remove_all(folder);
        Restart();
        const auto account = Register("demo-user");
        userSN = account.UserSN;
        token = account.Token;
        userID = account.UserID;
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // A new run of the server on the same state folder and clock.
    void Restart() {
        server.reset();
        server = std::make_unique<DemoServer>(0, folder, "1.0.0");
        // The shortcut these tests build on: an account at home with the first stages cleared.
        server->StartAccounts(AccountStart::AtHome);
        server->SetClock([this] { return now; });
    }
    // Moves the server clock on.
    void AdvanceMinutes(std::int64_t minutes) { now = now.AddTicks(minutes * 600'000'000); }

    // Registers another account, as a client's first run does.
    RegisteredAccount Register(const std::string& id) {
        auto regist = std::make_shared<UserRegist1Req>();
        regist->UserID = id;
        regist->Token = "device-token";
        const auto res = SendAs(0, "", regist);
        EXPECT_EQ(res.Result, 0);
        const auto account = ProtocolCast<UserRegist1Res>(res.Res);
        return account ? static_cast<RegisteredAccount>(*account) : RegisteredAccount{};
    }

    // One request of the account sn holding token, to the given server (the fixture's by default).
    ProtocolRes SendAs(std::int64_t sn, const std::string& withToken, std::shared_ptr<IProtocol> req,
                       const DemoServer* to = nullptr) const {
        ProtocolReq env;
        env.UserSN = sn;
        if (req && static_cast<std::uint16_t>(req->GetProtocolID()) >= kGameCallsFrom) env.AuthToken = withToken;
        env.Req = std::move(req);
        const Bytes body = EncodeBody(env);
        const std::string out = Exchange(std::string(body.begin(), body.end()), to);
        return DecodeBody<ProtocolRes>(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    }
    ProtocolRes SendTo(const DemoServer& to, std::int64_t sn, std::shared_ptr<IProtocol> req) const {
        return SendAs(sn, token, std::move(req), &to);
    }
    ProtocolRes Send(std::shared_ptr<IProtocol> req) const { return SendAs(userSN, token, std::move(req)); }
    ProtocolRes Send(std::int64_t sn, std::shared_ptr<IProtocol> req) const {
        return SendAs(sn, token, std::move(req));
    }
    template <class Res>
    std::shared_ptr<Res> Ask(std::shared_ptr<IProtocol> req) const {
        const auto res = Send(std::move(req));
        EXPECT_EQ(res.Result, 0);
        return ProtocolCast<Res>(res.Res);
    }
    StartRes Start() const { return *Ask<StartRes>(std::make_shared<StartReq>()); }
    StartRes Start(const DemoServer& on) const {
        return *ProtocolCast<StartRes>(SendTo(on, userSN, std::make_shared<StartReq>()).Res);
    }
    // Starts a main quest with the first party and ends it cleared, as the account sn holding withToken.
    std::shared_ptr<MainQuestEndRes> Clear(std::int32_t stageID, std::int64_t sn = 0,
                                           const std::string& withToken = "") const {
        const auto as = sn ? sn : userSN;
        const auto& key = sn ? withToken : token;
        auto start = std::make_shared<MainQuestStartReq>();
        start->StageID = stageID;
        const auto started = ProtocolCast<MainQuestStartRes>(SendAs(as, key, start).Res);
        EXPECT_TRUE(started);
        if (!started) return nullptr;
        auto end = std::make_shared<MainQuestEndReq>();
        end->BattleResult = BattleResult::Clear;
        end->StageID = stageID;
        end->StageSN = started->StageSN;
        return ProtocolCast<MainQuestEndRes>(SendAs(as, key, end).Res);
    }

    // One body over gRPC to the server's port; the reply body, or a failed test and nothing.
    std::string Exchange(const std::string& body, const DemoServer* to = nullptr) const {
        const auto port = (to ? to : server.get())->Port();
        const auto channel =
            grpc::CreateChannel("127.0.0.1:" + std::to_string(port), grpc::InsecureChannelCredentials());
        grpc::GenericStub stub(channel);
        grpc::ClientContext context;
        const grpc::ByteBuffer request = plat::rpc::ToByteBuffer(body);
        grpc::ByteBuffer response;
        std::promise<grpc::Status> done;
        stub.UnaryCall(&context, IGameServiceClient::kRequestMethod, grpc::StubOptions(), &request, &response,
                       [&](grpc::Status status) { done.set_value(std::move(status)); });
        const auto status = done.get_future().get();
        EXPECT_TRUE(status.ok()) << status.error_message();
        return status.ok() ? plat::rpc::ToBytes(response) : std::string();
    }

    std::filesystem::path folder;
    std::unique_ptr<DemoServer> server;
    plat::DateTime now{plat::DateTime(2026, 3, 2, 9, 0, 0, plat::DateTimeKind::Utc)};
    std::int64_t userSN = 0;
    std::string token;
    std::string userID;
};
