/*
 * Checks the inn from the client's side: its training slots, level, host buff and rent slot, on a
 * server clock the tests move by hand. The first fixture only reads the state of a new account;
 * the second builds on it with helpers that put a unit into a slot and collect its gain. A Start
 * snapshot only shows the gain that is due, while the training check pays it, so the order of
 * those two calls decides what each later read returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/AccountRecords.h"
#include "net/InnRecords.h"
#include "net/MessageBody.h"
#include "net/StartRes.h"
#include "tests/tools/test-server/DemoAccountFixture.h"
#include "tools/test-server/DemoServer.h"
#include "tools/test-server/NewPlayer.h"

namespace {

class DemoInnAnswers : public DemoAccountFixture {};

TEST_F(DemoInnAnswers, TheInnsStartFindsTheAccountsSlotsWithNoGainTheInnClosedAndOneFreeUse) {
    const auto start = std::static_pointer_cast<StartRes>(Send(userSN, std::make_shared<StartReq>()).Res);
    const auto check = Send(userSN, std::make_shared<TrainingCheckTime1Req>());
    ASSERT_EQ(check.Result, 0);
    const auto slots = ProtocolCast<TrainingCheckTime1Res>(check.Res);
    ASSERT_TRUE(slots && slots->Training && slots->TrainingRent);
    ASSERT_EQ(slots->Training->size(), start->Training.size());
    // The inn's answer has to agree slot by slot with the Start snapshot. No unit has been put in
    // yet, so no slot has a gain due.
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

namespace {

class DemoInnTraining : public DemoInnAnswers {
  protected:
    // Type 1 is a resident slot and type 2 a rent slot, with slots numbered from 1. A unitSN of 0
    // empties the slot.
    ProtocolRes Put(std::int32_t type, std::int32_t slot, std::int64_t unitSN) {
        auto req = std::make_shared<TrainingUnitUpReq>();
        req->Type = type;
        req->SlotNo = slot;
        req->UnitSN = unitSN;
        return Send(req);
    }
    // This call changes the account: it adds the gain due to the unit and starts counting afresh,
    // so a second call at the same clock time reports 0.
    std::shared_ptr<TrainingCheckTime1Res> Settle() {
        return Ask<TrainingCheckTime1Res>(std::make_shared<TrainingCheckTime1Req>());
    }
    // Returns -1 for a unit that is not held, which keeps it apart from a held unit with 0
    // experience.
    static std::int32_t ExpOf(const StartRes& s, std::int64_t sn) {
        for (const auto& u : s.Units)
            if (u->UnitSN == sn) return u->Exp;
        return -1;
    }
};

// The inn at level 1 trains one resident unit at 100 experience an hour of the server clock.
TEST_F(DemoInnTraining, AUnitGainsTheInnsRateForTheTimeItTrainedPaidOnceAcrossARestart) {
    const auto start = Start();
    const auto sn = start.Units[0]->UnitSN;
    const struct {
        std::int32_t type, slot;
        std::int64_t unit;
        int result;
    } refused[] = {
        {1, 2, sn, -1011},    // the second resident slot opens at level 2
        {2, 1, sn, -1037},    // no rent slot at level 1
        {1, 1, 4242, -1005},  // not the account's unit
        {3, 1, sn, 99},
    };
    for (const auto& r : refused) EXPECT_EQ(Put(r.type, r.slot, r.unit).Result, r.result) << r.type << r.slot;
    // The refused puts must have left the slot free and the unit unassigned, or this one could not
    // be the start of the 90 minutes counted below.
    ASSERT_EQ(Put(1, 1, sn).Result, 0);

    AdvanceMinutes(90);
    const auto first = Settle();
    ASSERT_TRUE(first && first->Training && first->Units);
    EXPECT_EQ((*first->Training)[0]->UnitSN, sn);
    // 90 minutes at 100 an hour give 150.
    EXPECT_EQ((*first->Training)[0]->AddExp, 150);
    // The answer lists the one unit whose experience changed, not all the account's units.
    ASSERT_EQ(first->Units->size(), 1u);
    EXPECT_EQ((*first->Units)[0]->Exp, ExpOf(start, sn) + 150);
    EXPECT_EQ((*Settle()->Training)[0]->AddExp, 0) << "paid once";

    // Half an hour more, across a restart: the next start shows it due, the settlement pays it.
    AdvanceMinutes(30);
    Restart();
    const auto again = Start();
    EXPECT_EQ(again.Training[0]->UnitSN, sn);
    // Only the 30 minutes since the last settlement count, so 50 is due. Start reports it without
    // paying, which is why the settlement on the next line still finds the same 50.
    EXPECT_EQ(again.Training[0]->AddExp, 50);
    EXPECT_EQ((*Settle()->Training)[0]->AddExp, 50);
    // The two payments add up: 150 + 50 = 200.
    EXPECT_EQ(ExpOf(Start(), sn), ExpOf(start, sn) + 200);

    // Taken out, the unit keeps what it earned and gains no more.
    ASSERT_EQ(Put(1, 1, 0).Result, 0);
    // An hour in the slot would have brought another 100, so an unchanged total shows that the
    // training really ended.
    AdvanceMinutes(60);
    const auto out = Start();
    EXPECT_EQ(out.Training[0]->UnitSN, 0);
    EXPECT_EQ(ExpOf(out, sn), ExpOf(start, sn) + 200);
}

TEST_F(DemoInnTraining, TheInnRisesWithThePlayersRankAndTheHostsBuffIsFreeOnceADay) {
    // A new player's rank is too low for level 2, and at level 1 there is no rent slot to open, so
    // the two refusals carry different codes.
    EXPECT_EQ(Send(std::make_shared<HouseLevelUpReq>()).Result, -1036);
    EXPECT_EQ(Send(std::make_shared<HouseRentOpenReq>()).Result, -1037);
    auto use = std::make_shared<HouseBuffUseReq>();
    use->PayType = 1;
    use->HouseBuffID = 1;
    const auto used = Ask<HouseBuffUseRes>(use);
    ASSERT_TRUE(used && used->HouseBuff);
    EXPECT_TRUE(used->HouseBuff->IsUsed);
    EXPECT_EQ(used->HouseBuff->UseCount, 0);
    EXPECT_EQ(Send(use).Result, -1031) << "a buff is running";
    EXPECT_TRUE(Start().HouseBuff->IsUsed);
    // The first buff is still running here, yet the answer is -1021 and not -1031: an unknown buff
    // is refused before the running one is considered.
    use->HouseBuffID = 999;
    EXPECT_EQ(Send(use).Result, -1021);
    // A full 24 hours crosses the server's day change whatever the time the test started, and that
    // gives the free use back.
    AdvanceMinutes(24 * 60);
    EXPECT_EQ(Ask<HouseBuffGetRes>(std::make_shared<HouseBuffGetReq>())->HouseBuff->UseCount, 1);

    // Three clears of the third stage make rank 3, which the inn's second level asks for.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Clear(3));
    EXPECT_EQ(Start().Player->Level, 3);
    ASSERT_EQ(Send(std::make_shared<HouseLevelUpReq>()).Result, 0);
    const auto risen = Start();
    EXPECT_EQ(risen.House->Level, 2);
    EXPECT_TRUE(risen.Training[1]->IsOpen);
    // The same slot is refused at level 1 with -1011. A second unit is used, so the first slot
    // plays no part.
    EXPECT_EQ(Put(1, 2, risen.Units[1]->UnitSN).Result, 0);
    // Its rent slot costs 100 stones; the welcome 50 do not cover it.
    EXPECT_EQ(Send(std::make_shared<HouseRentOpenReq>()).Result, -1038);
    // The refusal for lack of stones must leave the rent slot closed.
    EXPECT_FALSE(Start().House->IsOpen);
}

}  // namespace
