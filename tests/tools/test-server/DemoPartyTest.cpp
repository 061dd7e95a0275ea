#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/AccountRecords.h"
#include "net/FrameRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/StartRes.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

// The demo server answering in-process, its state in a fresh folder.
class DemoParties : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { NewPlayer::LoadTables("assets/master"); }
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("demo-parties-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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

TEST_F(DemoParties, APartyUpIsKeptInTheStateFileAndTheNextStartHoldsIt) {
    auto snapshot = Start(*server);
    auto party = std::make_shared<PartyData>(*snapshot.Parties[1]);
    party->Unit1 = snapshot.Units[0]->UnitSN;
    party->Weapon3 = snapshot.Weapons[0]->WeaponSN;
    auto req = std::make_shared<PartyUpReq>();
    req->Parties.push_back(party);
    EXPECT_EQ(Send(userSN, req).Result, 0);

    // A new run of the server reads the file.
    server = std::make_unique<DemoServer>(0, folder, "1.0.0");
    const auto again = Start(*server);
    ASSERT_EQ(again.Parties.size(), 3u);
    EXPECT_EQ(again.Parties[1]->Unit1, snapshot.Units[0]->UnitSN);
    EXPECT_EQ(again.Parties[1]->Weapon3, snapshot.Weapons[0]->WeaponSN);
    EXPECT_EQ(again.Parties[0]->Unit1, snapshot.Parties[0]->Unit1);
}

TEST_F(DemoParties, APartyOrAUnitTheAccountDoesNotHoldIsRefused) {
    const auto snapshot = Start(*server);
    auto foreign = std::make_shared<PartyData>(*snapshot.Parties[0]);
    foreign->PartySN = 42;
    auto unheld = std::make_shared<PartyData>(*snapshot.Parties[0]);
    unheld->Unit2 = 777;
    for (const auto& party : {foreign, unheld}) {
        auto req = std::make_shared<PartyUpReq>();
        req->Parties.push_back(party);
        EXPECT_NE(Send(userSN, req).Result, 0);
    }
    EXPECT_EQ(Start(*server).Parties[0]->Unit2, snapshot.Parties[0]->Unit2);
}

TEST_F(DemoParties, ANewPlayerHoldsOneSRTicketAndAnAwakeningWithoutItsCostItemChangesNothing) {
    auto snapshot = Start(*server);
    int tickets = 0;
    for (const auto& item : snapshot.Items)
        if (item->ItemID == 200003) tickets += item->Count;
    EXPECT_EQ(tickets, 1);
    // The sample starter's first awakening takes an R ticket, which a new player does not hold.
    auto req = std::make_shared<UnitAwakeningReq>();
    req->UnitSN = snapshot.Units[0]->UnitSN;
    EXPECT_NE(Send(userSN, req).Result, 0);
    const auto after = Start(*server);
    EXPECT_EQ(after.Units[0]->Awakening, 0);
    EXPECT_EQ(after.Items.size(), snapshot.Items.size());
}

TEST_F(DemoParties, AnAwakeningOfAUnitNotHeldIsRefused) {
    auto req = std::make_shared<UnitAwakeningReq>();
    req->UnitSN = 42;
    EXPECT_NE(Send(userSN, req).Result, 0);
}

}  // namespace
