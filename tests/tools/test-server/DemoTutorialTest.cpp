#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/master/ClientUnitData.h"
#include "net/AccountRecords.h"
#include "net/FrameRecords.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/StartRes.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

// The demo server answering in-process, its state in a fresh folder.
class DemoTutorials : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { NewPlayer::LoadTables("assets/master"); }
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("demo-tutorials-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        server = std::make_unique<DemoServer>(0, folder, "1.0.0");
        auto regist = std::make_shared<UserRegist1Req>();
        regist->UserID = "demo-user";
        regist->Token = "device-token";
        const auto res = Send(0, regist);
        userSN = std::static_pointer_cast<UserRegist1Res>(res.Res)->UserSN;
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
    StartRes Start(const DemoServer& on) const {
        ProtocolReq env;
        env.UserSN = userSN;
        env.Req = std::make_shared<StartReq>();
        const Bytes body = EncodeBody(env);
        const std::string out = const_cast<DemoServer&>(on).Answer(std::string(body.begin(), body.end()));
        const auto res = DecodeBody<ProtocolRes>(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
        return *std::static_pointer_cast<StartRes>(res.Res);
    }

    std::filesystem::path folder;
    std::unique_ptr<DemoServer> server;
    std::int64_t userSN = 0;
};

TEST_F(DemoTutorials, DrawsAreSRsOfThePlainElementsTheCommitKeepsTheLastAndAllOfItSurvivesARestart) {
    auto draw = [&] {
        const auto res = Send(userSN, std::make_shared<TutorialGachaPlayReq>());
        EXPECT_EQ(res.Result, 0);
        return std::static_pointer_cast<TutorialGachaPlayRes>(res.Res)->UnitID;
    };
    int last = 0;
    for (int i = 0; i < 5; ++i) {
        last = draw();
        const auto row = ClientUnitData::Instance()->Find(last);
        ASSERT_TRUE(row) << last;
        EXPECT_EQ(row->Rarerity, 5);
        EXPECT_TRUE(row->Element >= 1 && row->Element <= 3) << row->Element;
    }
    const auto before = Start(*server).Units.size();
    const auto commit = Send(userSN, std::make_shared<TutorialGachaCommitReq>());
    ASSERT_EQ(commit.Result, 0);
    const auto unit = std::static_pointer_cast<TutorialGachaCommitRes>(commit.Res)->unit;
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->UnitID, last);
    auto flag = std::make_shared<PlayerPropertyUpReq>();
    flag->Property = "GachaTutorial1";
    flag->Value = 200;
    EXPECT_EQ(Send(userSN, flag).Result, 0);

    server = std::make_unique<DemoServer>(0, folder, "1.0.0");
    const auto again = Start(*server);
    ASSERT_EQ(again.Units.size(), before + 1);
    EXPECT_EQ(again.Units.back()->UnitSN, unit->UnitSN);
    bool found = false;
    for (const auto& p : again.PlayerProperty) found |= p->Name == "GachaTutorial1" && p->Value == 200;
    EXPECT_TRUE(found);
    const auto id = Send(userSN, std::make_shared<TutorialGachaUnitIDGetReq>());
    EXPECT_EQ(std::static_pointer_cast<TutorialGachaUnitIDGetRes>(id.Res)->UnitID, last);
    // One unit per player: no second commit, no draw after it.
    EXPECT_NE(Send(userSN, std::make_shared<TutorialGachaCommitReq>()).Result, 0);
    EXPECT_NE(Send(userSN, std::make_shared<TutorialGachaPlayReq>()).Result, 0);
}

TEST_F(DemoTutorials, ACommitBeforeAnyDrawIsRefused) {
    EXPECT_NE(Send(userSN, std::make_shared<TutorialGachaCommitReq>()).Result, 0);
    const auto id = Send(userSN, std::make_shared<TutorialGachaUnitIDGetReq>());
    EXPECT_EQ(std::static_pointer_cast<TutorialGachaUnitIDGetRes>(id.Res)->UnitID, 0);
}

}  // namespace
