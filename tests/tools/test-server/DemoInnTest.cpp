#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/AccountRecords.h"
#include "net/InnRecords.h"
#include "net/MessageBody.h"
#include "net/StartRes.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

// The demo server answering in-process for a registered account, its state in a fresh folder.
class DemoInnAnswers : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { NewPlayer::LoadTables("assets/master"); }
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / "demo-inn-answers";
        std::filesystem::remove_all(folder);
        server = std::make_unique<DemoServer>(0, folder, "1.0.0");
        auto regist = std::make_shared<UserRegist1Req>();
        regist->UserID = "demo-inn";
        regist->Token = "device-token";
        userSN = std::static_pointer_cast<UserRegist1Res>(Send(0, regist).Res)->UserSN;
    }
    void TearDown() override {
        server.reset();
        std::filesystem::remove_all(folder);
    }
    ProtocolRes Send(std::int64_t sn, std::shared_ptr<IProtocol> req) const {
        ProtocolReq env;
        env.UserSN = sn;
        env.Req = std::move(req);
        const Bytes body = EncodeBody(env);
        const std::string out = server->Answer(std::string(body.begin(), body.end()));
        return DecodeBody<ProtocolRes>(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
    }

    std::filesystem::path folder;
    std::unique_ptr<DemoServer> server;
    std::int64_t userSN = 0;
};

TEST_F(DemoInnAnswers, TheInnsStartFindsTheAccountsSlotsWithNoGainTheInnClosedAndOneFreeUse) {
    const auto start = std::static_pointer_cast<StartRes>(Send(userSN, std::make_shared<StartReq>()).Res);
    const auto check = Send(userSN, std::make_shared<TrainingCheckTime1Req>());
    ASSERT_EQ(check.Result, 0);
    const auto slots = ProtocolCast<TrainingCheckTime1Res>(check.Res);
    ASSERT_TRUE(slots && slots->Training && slots->TrainingRent);
    ASSERT_EQ(slots->Training->size(), start->Training.size());
    for (std::size_t i = 0; i < slots->Training->size(); ++i) {
        EXPECT_EQ((*slots->Training)[i]->IsOpen, start->Training[i]->IsOpen);
        EXPECT_EQ((*slots->Training)[i]->AddExp, 0);
    }
    EXPECT_EQ(slots->TrainingRent->size(), start->TrainingRent.size());

    const auto inn = ProtocolCast<HouseGetRes>(Send(userSN, std::make_shared<HouseGetReq>()).Res);
    ASSERT_TRUE(inn && inn->House);
    EXPECT_EQ(inn->House->Level, 1);
    EXPECT_FALSE(inn->House->IsOpen);

    const auto buff = Send(userSN, std::make_shared<HouseBuffGetReq>());
    EXPECT_EQ(buff.Result, 0);
    const auto state = ProtocolCast<HouseBuffGetRes>(buff.Res);
    ASSERT_TRUE(state && state->HouseBuff);
    EXPECT_FALSE(state->HouseBuff->IsUsed);
    EXPECT_EQ(state->HouseBuff->UseCount, 1);
}

}  // namespace
