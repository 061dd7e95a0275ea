/*
 * Follows daily missions and achievements from play to reward. Requests such as a gacha draw move
 * the counts, and Start snapshots show the resulting states. A reward goes to the present box
 * first, not straight to the account's items, so the tests compare the box before and after. Daily
 * missions need a claim for this, while a cleared achievement is rewarded by the next Start, which
 * makes the placing of each Start call matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

#include "data/player/AchievementData.h"
#include "data/player/DailyMissionData.h"
#include "data/player/ItemData.h"
#include "net/GachaRecords.h"
#include "net/HomeRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

class DemoMissionRewards : public DemoAccountFixture {
  protected:
    // The states used here are 1 for in progress, 2 for completed and ready to claim, and 3 for
    // claimed. 0 means the mission is not listed.
    static int StateOf(const StartRes& s, std::int32_t mission) {
        for (const auto& m : s.DailyMission)
            if (m->MissionID == mission) return m->State;
        return 0;
    }
    ProtocolRes Claim(std::int32_t mission) {
        auto req = std::make_shared<DailyMissionRewardReq>();
        req->MissionID = mission;
        return Send(req);
    }
    // Presents come in the order they were sent, so the tests find the newest at the back.
    RecordList<PresentBoxData> Box() { return *Ask<PresentBoxGetRes>(std::make_shared<PresentBoxGetReq>())->Presents; }
};

// Mission 5 counts the day's login, 2 a gacha draw (reward: one small experience potion), 1 three clears.
TEST_F(DemoMissionRewards, PlayCompletesTheDaysMissionsAndAClaimSendsTheRewardToThePresentBoxOnce) {
    // This Start is itself the day's login, so mission 5 is already completed in the snapshot it
    // returns.
    const auto first = Start();
    EXPECT_TRUE(first.IsFirstLogin);
    const struct {
        std::int32_t mission;
        int state;
    } fresh[] = {{5, 2}, {2, 1}, {1, 1}, {3, 1}};
    for (const auto& m : fresh) EXPECT_EQ(StateOf(first, m.mission), m.state) << m.mission;
    EXPECT_EQ(Claim(2).Result, 99) << "not completed";
    EXPECT_EQ(Claim(77).Result, 99) << "no such mission";

    auto draw = std::make_shared<GachaPlayReq>();
    draw->GatyaId = 1;
    draw->GachaPlayType = GachaPlayType::FreeSingle;
    draw->PaymentType = PaymentType::FreeGacha;
    ASSERT_EQ(Send(draw).Result, 0);
    EXPECT_EQ(StateOf(Start(), 2), 2);
    // Read after the first Start, so the login bonus is already in the box and the claim alone
    // accounts for the one more present.
    const auto boxBefore = Box().size();
    ASSERT_EQ(Claim(2).Result, 0);
    EXPECT_EQ(Claim(2).Result, 99) << "claimed once";
    const auto box = Box();
    ASSERT_EQ(box.size(), boxBefore + 1);
    EXPECT_EQ(box.back()->ItemID, 100001);
    EXPECT_FALSE(box.back()->State);
    auto receive = std::make_shared<PresentReceiveReq>();
    receive->MailSN = box.back()->MailSN;
    const auto potions = [](const StartRes& s) {
        int n = 0;
        for (const auto& i : s.Items)
            if (i->ItemID == 100001) n += i->Count;
        return n;
    };
    // Taken after the claim but before the receipt: the potion added below therefore comes from
    // receiving the present, not from claiming the mission.
    const auto held = potions(Start());
    ASSERT_EQ(Send(receive).Result, 0);
    EXPECT_EQ(Send(receive).Result, -1032);
    EXPECT_EQ(potions(Start()), held + 1);
    EXPECT_EQ(StateOf(Start(), 2), 3);
    EXPECT_FALSE(Start().IsFirstLogin) << "the day's login bonus came with its first start";

    // The next server day starts the counts again and brings another login bonus.
    AdvanceMinutes(24 * 60);
    // Mission 2 goes from claimed back to in progress, while mission 5 is completed again by this
    // very Start.
    const auto tomorrow = Start();
    EXPECT_TRUE(tomorrow.IsFirstLogin);
    EXPECT_EQ(StateOf(tomorrow, 2), 1);
    EXPECT_EQ(StateOf(tomorrow, 5), 2);
    const auto bonus = Box().back();
    EXPECT_EQ(bonus->ItemID, 200001);
    EXPECT_EQ(bonus->Message, "ログインボーナス2日目");
}

// Achievement 3 wants ten units and opens 4, which wants twelve; 5 wants player rank 10.
TEST_F(DemoMissionRewards, AchievementsFollowPlayAndTheNextStartSendsAClearedOnesRewardOnce) {
    // Flattens the records into tuples of ID, count, clear and receipt, so one comparison covers
    // values, order and the absence of further rows.
    const auto progress = [](const StartRes& s) {
        std::vector<std::tuple<std::int32_t, std::int32_t, bool, bool>> rows;
        for (const auto& a : s.Achievement) rows.emplace_back(a->AchievementID, a->Count, a->IsClear, a->IsReceipt);
        return rows;
    };
    using Row = std::tuple<std::int32_t, std::int32_t, bool, bool>;
    const auto first = Start();
    // Achievement 4 is missing because 3 has not been cleared. The count of 3 is the number of
    // units a new player holds.
    EXPECT_EQ(progress(first), (std::vector<Row>{{1, 0, false, false}, {3, 3, false, false}, {5, 1, false, false}}));
    const auto boxBefore = Box().size();

    auto draw = std::make_shared<GachaPlayReq>();
    draw->GatyaId = 1;
    draw->GachaPlayType = GachaPlayType::FreeMulti;
    draw->PaymentType = PaymentType::FreeGacha;
    ASSERT_EQ(Send(draw).Result, 0);
    // One Start clears 3, opens 4 and clears that too, as the draw brought enough units for both.
    // Their counts read 10 and 12 for the same units, so a count stops at its goal.
    const auto after = Start();
    EXPECT_EQ(progress(after),
              (std::vector<Row>{{1, 0, false, false}, {3, 10, true, true}, {4, 12, true, true}, {5, 1, false, false}}));
    const auto box = Box();
    ASSERT_EQ(box.size(), boxBefore + 2);
    // The rewards arrive in the order of the achievements, 3 before 4.
    EXPECT_EQ(box[box.size() - 2]->ItemID, 200001);
    EXPECT_EQ(box.back()->ItemID, 200004);
    // Both achievements are still cleared at this Start, but they are marked as receipted, so the
    // box must not grow.
    Start();
    EXPECT_EQ(Box().size(), box.size()) << "rewarded once";
}

}  // namespace
