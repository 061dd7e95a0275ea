#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/UnitData.h"
#include "net/FrameRecords.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "net/InnRecords.h"
#include "net/MessageBody.h"
#include "net/PartyUnitRecords.h"
#include "net/StoreRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoReturningDay : public DemoAccountFixture {
  protected:
    template <class T>
    static std::string Bytes(const T& record) {
        const auto body = EncodeBody(record);
        return {body.begin(), body.end()};
    }
    // Everything the account's next calls would read, as bytes, one answer each.
    std::vector<std::string> State() {
        auto balance = std::make_shared<BalanceGetReq>();
        balance->UserID = userID;
        auto ranking = std::make_shared<RankingGetReq>();
        ranking->Type = 1;
        return {Bytes(Start()),
                Bytes(*Ask<PresentBoxGetRes>(std::make_shared<PresentBoxGetReq>())),
                Bytes(*Ask<GachaCheckRes>(std::make_shared<GachaCheckReq>())),
                Bytes(*Ask<BalanceGetRes>(balance)),
                Bytes(*Ask<HouseGetRes>(std::make_shared<HouseGetReq>())),
                Bytes(*Ask<RankingGetRes>(ranking))};
    }
};

// A first day, then the next: the login bonus, a stone purchase and a stone draw, a party change, training
// set and collected, presents and a mission reward received, the ranking viewed; then the server restarts
// on its state files and answers everything as before.
TEST_F(DemoReturningDay, EveryAreaOfTheDayIsKeptAcrossARestartOfTheServer) {
    Start();
    ASSERT_TRUE(Clear(3));
    AdvanceMinutes(24 * 60);
    const auto home = Start();
    ASSERT_TRUE(home.IsFirstLogin);

    auto charge = std::make_shared<ProductChargeReq>();
    charge->UserID = userID;
    charge->Receipt = R"({"store":"HeadlessStore","product":"stone_120","transaction":"7","payload":"o"})";
    ASSERT_EQ(Send(charge).Result, 0);
    auto draw = std::make_shared<GachaPlayReq>();
    draw->GatyaId = 1;
    draw->GachaPlayType = GachaPlayType::Single;
    draw->PaymentType = PaymentType::Stone;
    const auto drawn = Ask<GachaPlayRes>(draw);
    ASSERT_TRUE(drawn && drawn->HasValidDraws());
    EXPECT_EQ(drawn->RealCash + drawn->BonusCash, 50 + 120 - 50);

    auto party = std::make_shared<PartyData>(*home.Parties[0]);
    party->Unit3 = (*drawn->UnitList)[0]->UnitSN;
    auto partyUp = std::make_shared<PartyUpReq>();
    partyUp->Parties.push_back(party);
    ASSERT_EQ(Send(partyUp).Result, 0);

    auto train = std::make_shared<TrainingUnitUpReq>();
    train->Type = 1;
    train->SlotNo = 1;
    train->UnitSN = home.Units[1]->UnitSN;
    ASSERT_EQ(Send(train).Result, 0);
    AdvanceMinutes(60);
    EXPECT_EQ((*Ask<TrainingCheckTime1Res>(std::make_shared<TrainingCheckTime1Req>())->Training)[0]->AddExp, 100);

    auto claim = std::make_shared<DailyMissionRewardReq>();
    claim->MissionID = 2;
    ASSERT_EQ(Send(claim).Result, 0);
    ASSERT_EQ(Send(std::make_shared<PresentAllReceiveReq>()).Result, 0);

    const auto snapshot = Start();
    EXPECT_EQ(snapshot.Parties[0]->Unit3, party->Unit3);
    EXPECT_EQ(snapshot.Units.size(), home.Units.size() + 1);
    // A start says when the one before it was: both reads below follow a start at the same time.
    const auto before = State();
    Restart();
    const auto after = State();
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i] == before[i]) << "answer " << i;
}

}  // namespace
