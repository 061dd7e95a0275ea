/*
 * Plays the daily event quests on the demo server and checks rewards, the daily play count and the
 * opening of the next quest. A play is a start request, whose reply gives a StageSN, and an end
 * request that must bring that number back with the same quest id. The tests compare the quest
 * list and the sign-in data from before and after, partly across a restart on the same state
 * folder. Refused requests are sent in between to show that they change nothing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/master/ClientDailyQuestData.h"
#include "data/player/DailyCategoryData.h"
#include "data/player/DailyQuestData.h"
#include "data/player/ItemData.h"
#include "data/player/PlayerData.h"
#include "net/QuestRecords.h"
#include "tests/tools/test-server/DemoAccountFixture.h"

namespace {

// Quest 100001 is the first of category 1 ("Aw", three plays a day) and opens 100002.
class DemoEventQuests : public DemoAccountFixture {
  protected:
    // Hides the fixture's one-argument Ask, so calls in this class have to name the server. A
    // result other than 0 fails the test but still returns, and the pointer may then be null.
    template <class Res>
    std::shared_ptr<Res> Ask(DemoServer& on, std::shared_ptr<IProtocol> req) const {
        const auto res = SendTo(on, userSN, std::move(req));
        EXPECT_EQ(res.Result, 0);
        return ProtocolCast<Res>(res.Res);
    }
    DailyQuestGetRes Get(DemoServer& on) const {
        return *Ask<DailyQuestGetRes>(on, std::make_shared<DailyQuestGetReq>());
    }
    // Slots count from 0, so the default is the first party.
    static std::shared_ptr<DailyQuestStartReq> StartReq(int questID, int slot = 0) {
        auto req = std::make_shared<DailyQuestStartReq>();
        req->QuestID = questID;
        req->SlotNo = slot;
        return req;
    }
    static std::shared_ptr<DailyQuestEndReq> EndReq(int questID, std::int64_t stageSN, BattleResult result) {
        auto req = std::make_shared<DailyQuestEndReq>();
        req->BattleResult = result;
        // The end request has no quest field of its own; the quest id travels as the StageID.
        req->StageID = questID;
        req->StageSN = stageSN;
        return req;
    }
    static int Plays(const DailyQuestGetRes& res, int categoryID) {
        for (const auto& c : res.DailyCategoryList)
            if (c->CategoryID == categoryID) return c->RemainCount;
        // Stands for a category missing from the list, and cannot be confused with a real count
        // such as 0 for a spent one.
        return -100;
    }
    static std::shared_ptr<DailyQuestData> Quest(const DailyQuestGetRes& res, int questID) {
        for (const auto& q : res.DailyQuestList)
            if (q->QuestID == questID) return q;
        return nullptr;
    }
    // One play of the quest to its clear.
    std::shared_ptr<DailyQuestEndRes> Clear(int questID) const {
        // Unlike the fixture's Clear, which plays a main quest and is hidden by this one, this
        // plays a daily quest with the first party.
        const auto started = Ask<DailyQuestStartRes>(*server, StartReq(questID));
        if (!started) return nullptr;
        return Ask<DailyQuestEndRes>(*server, EndReq(questID, started->StageSN, BattleResult::Clear));
    }
};

TEST_F(DemoEventQuests, AClearEarnsTheQuestsRewardsUsesAPlayAndClearsTheQuestAcrossARestart) {
    const auto before = Get(*server);
    EXPECT_EQ(Plays(before, 1), 3);
    // Quest gives null for an unlisted id, so both are asserted before they are dereferenced.
    ASSERT_TRUE(Quest(before, 100001) && Quest(before, 100002));
    EXPECT_TRUE(Quest(before, 100001)->IsOpen);
    EXPECT_FALSE(Quest(before, 100001)->IsClear);
    EXPECT_FALSE(Quest(before, 100002)->IsOpen);
    // Taken before the first play, as the baseline for the coins and items compared after the
    // restart.
    const auto start = Start();

    const auto started = Ask<DailyQuestStartRes>(*server, StartReq(100001, 1));
    ASSERT_TRUE(started && started->Enemies);
    ASSERT_EQ(started->Units.size(), 3u);
    // The request asked for slot 1, which is Parties[1], the second party.
    EXPECT_EQ(started->Units[0]->UnitSN, start.Parties[1]->Unit1);
    std::vector<int> enemies;
    for (const auto& e : *started->Enemies) enemies.push_back(e->EnemyID);
    EXPECT_EQ(enemies, (std::vector<int>{3002, 3005}));
    // Starting again without ending the first sortie is allowed and gives a new StageSN. The clear
    // below uses the newer one.
    const auto again = Ask<DailyQuestStartRes>(*server, StartReq(100001, 1));
    EXPECT_NE(again->StageSN, started->StageSN);

    const auto end = Ask<DailyQuestEndRes>(*server, EndReq(100001, again->StageSN, BattleResult::Clear));
    ASSERT_TRUE(end);
    const auto& row = ClientDailyQuestData::Instance()->Find(100001);
    EXPECT_EQ(end->MoneyCount, row.Money);
    EXPECT_EQ(end->StageExp, row.Exp);
    ASSERT_EQ(end->Units.size(), 3u);
    // Nothing was earned between the two starts, so the units of the first reply still show the
    // experience before the clear.
    EXPECT_EQ(end->Units[0]->Exp, started->Units[0]->Exp + row.Exp);
    EXPECT_EQ(end->FirstItemID, row.ItemID);
    EXPECT_EQ(end->FirstItemCount, row.Count);
    EXPECT_GE(end->FirstItemSN, 1);
    EXPECT_TRUE(end->IsItemDrop);

    // What the next sign-in and the next event page see, also from a restarted server.
    Restart();
    const auto after = Get(*server);
    // There were two starts but one clear, and the count went from 3 to 2: the clear uses up the
    // play, not the start.
    EXPECT_EQ(Plays(after, 1), 2);
    EXPECT_EQ(Plays(after, 2), Plays(before, 2));
    EXPECT_TRUE(Quest(after, 100001)->IsClear);
    EXPECT_TRUE(Quest(after, 100002)->IsOpen);
    const auto signedIn = Start();
    EXPECT_EQ(signedIn.Player->Coin, start.Player->Coin + end->MoneyCount + end->AddMoney);
    // Adds the item's counts after the clear and subtracts those before. That gives the gain even
    // when the item was not held before or is spread over several entries.
    int fixed = 0;
    for (const auto& item : signedIn.Items) fixed += item->ItemID == row.ItemID ? item->Count : 0;
    for (const auto& item : start.Items) fixed -= item->ItemID == row.ItemID ? item->Count : 0;
    EXPECT_EQ(fixed, row.Count);

    // A second clear gives no first-clear item.
    const auto second = Clear(100001);
    ASSERT_TRUE(second);
    // The quest was already cleared, so the item id is 0, yet the clear still costs a play: 2
    // becomes 1.
    EXPECT_EQ(second->FirstItemID, 0);
    EXPECT_EQ(Plays(Get(*server), 1), 1);
}

TEST_F(DemoEventQuests, RefusesWhatThePlayerCannotPlayAndALostBattleUsesNoPlay) {
    // Uses Send, as Ask would fail the test on the very results wanted here. Any code but 0 counts
    // as a refusal.
    const auto refused = [&](std::shared_ptr<IProtocol> req) { return Send(std::move(req)).Result != 0; };
    EXPECT_TRUE(refused(StartReq(100002))) << "not open before 100001 is cleared";
    EXPECT_TRUE(refused(StartReq(999999))) << "no such quest";
    EXPECT_TRUE(refused(StartReq(100001, 7))) << "no such party";
    const auto started = Ask<DailyQuestStartRes>(*server, StartReq(100001));
    ASSERT_TRUE(started);
    // These two ends differ from the running sortie in one value each. Neither closes it, since
    // the lost battle below is still accepted with the same StageSN.
    EXPECT_TRUE(refused(EndReq(100001, started->StageSN + 1, BattleResult::Clear))) << "not the running sortie";
    EXPECT_TRUE(refused(EndReq(100002, started->StageSN, BattleResult::Clear))) << "not the running quest";

    // A lost battle is a valid end with result 0; it just pays nothing and returns no units.
    const auto lost = Ask<DailyQuestEndRes>(*server, EndReq(100001, started->StageSN, BattleResult::GameOver));
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->MoneyCount, 0);
    EXPECT_TRUE(lost->Units.empty());
    EXPECT_EQ(Plays(Get(*server), 1), 3);
    EXPECT_FALSE(Quest(Get(*server), 100001)->IsClear);
    // The loss closed the sortie, so its StageSN cannot be turned into a clear afterwards.
    EXPECT_TRUE(refused(EndReq(100001, started->StageSN, BattleResult::Clear))) << "ended already";

    // Three plays a day, then the category is spent.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Clear(100001)) << i;
    EXPECT_EQ(Plays(Get(*server), 1), 0);
    EXPECT_TRUE(refused(StartReq(100001)));
}

}  // namespace
