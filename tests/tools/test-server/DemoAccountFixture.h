#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "net/AccountRecords.h"
#include "net/MessageBody.h"
#include "net/ProtocolID.h"
#include "net/StartRes.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

// The demo server answering in-process for one freshly registered account, its state in a fresh folder
// named after the test.
class DemoAccountFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { NewPlayer::LoadTables("assets/master"); }
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("demo-" + std::string(test->test_suite_name()) + "-" + std::string(test->name()));
        std::filesystem::remove_all(folder);
        server = std::make_unique<DemoServer>(0, folder, "1.0.0");
        auto regist = std::make_shared<UserRegist1Req>();
        regist->UserID = "demo-user";
        regist->Token = "device-token";
        const auto account = std::static_pointer_cast<UserRegist1Res>(Send(0, regist).Res);
        userSN = account->UserSN;
        token = account->Token;
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // One request as the client frames it (game calls with the account's token), answered by the given
    // server (the fixture's by default).
    ProtocolRes SendTo(DemoServer& to, std::int64_t sn, std::shared_ptr<IProtocol> req) const {
        ProtocolReq env;
        env.UserSN = sn;
        if (req && static_cast<std::uint16_t>(req->GetProtocolID()) >= kGameCallsFrom) env.AuthToken = token;
        env.Req = std::move(req);
        const Bytes body = EncodeBody(env);
        const std::string out = to.Answer(std::string(body.begin(), body.end()));
        return DecodeBody<ProtocolRes>(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    }
    ProtocolRes Send(std::int64_t sn, std::shared_ptr<IProtocol> req) const { return SendTo(*server, sn, req); }
    ProtocolRes Send(std::shared_ptr<IProtocol> req) const { return Send(userSN, std::move(req)); }
    StartRes Start(DemoServer& on) const {
        return *std::static_pointer_cast<StartRes>(SendTo(on, userSN, std::make_shared<StartReq>()).Res);
    }
    StartRes Start() const { return Start(*server); }

    std::filesystem::path folder;
    std::unique_ptr<DemoServer> server;
    std::int64_t userSN = 0;
    std::string token;
};
