/*
 * Checks which daily categories are open at a given moment and how daily quests are looked up. The
 * fixture fixes the device's time zone and wall clock, so each test decides what "now" is before
 * asking for the open list. Lookups differ in how they report a miss: some throw, others return
 * null.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/master/ClientDailyCategoryData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/MasterError.h"
#include "platform/device/Device.h"
#include "tests/support/MasterFixture.h"

namespace {

// The device runs nine hours ahead of UTC; table dates are the device's local time.
class DailyTables : public MasterTest {
  protected:
    // The base set-up runs first and the base tear-down last, so the device settings live inside
    // the master fixture's lifetime.
    void SetUp() override {
        MasterTest::SetUp();
        plat::Device::SetTimeZone(plat::TimeZone::Fixed(9 * 60));
        SetLocalNow(plat::DateTime(2024, 5, 1, 10, 0, 0));
    }
    void TearDown() override {
        // Puts the device back so that the fixed clock and zone do not leak into later tests.
        plat::Device::Reset();
        MasterTest::TearDown();
    }
    // The clock source reports UTC ticks, so nine hours come off: local 10:00 becomes 01:00 UTC.
    // The value is captured by copy because the source is called after this function has returned.
    static void SetLocalNow(plat::DateTime local) {
        const int64_t utc = local.AddHours(-9).Ticks();
        plat::Device::SetWallClockSource([utc] { return utc; });
    }
    // Returns IDs in the order the table gives them, so the tests check sorting as well as
    // membership.
    static std::vector<int> Open() {
        std::vector<int> ids;
        for (const auto* row : ClientDailyCategoryData::Instance()->FindOpenList()) ids.push_back(row->CategoryID);
        return ids;
    }
};

TEST_F(DailyTables, ACategoryIsOpenFromItsStartToItsEndOrderedByOrderNoInAssetOrder) {
    LoadRows<ClientDailyCategoryData>({
        {{"CategoryID", 1}, {"OrderNo", 2}, {"StartDate", "2024/05/01 10:00:00"}, {"EndDate", "2024/06/01 00:00:00"}},
        {{"CategoryID", 2}, {"OrderNo", 1}, {"StartDate", "2024/04/01 00:00:00"}, {"EndDate", "2024/05/01 10:00:00"}},
        {{"CategoryID", 3}, {"OrderNo", 2}, {"StartDate", "2024/04/01 00:00:00"}, {"EndDate", "2099/01/01 00:00:00"}},
        {{"CategoryID", 4}, {"OrderNo", 0}, {"StartDate", "2024/04/01 00:00:00"}, {"EndDate", "2024/05/01 09:59:59"}},
        {{"CategoryID", 5}, {"OrderNo", 0}, {"StartDate", "2024/05/01 10:00:01"}, {"EndDate", "2099/01/01 00:00:00"}},
    });
    // At exactly 10:00:00, category 1 is just starting and category 2 just ending, and both count
    // as open. Category 4 ended a second ago and 5 starts in a second. Order numbers put 2 first;
    // 1 and 3 tie on 2 and stay in asset order.
    EXPECT_EQ(Open(), (std::vector<int>{2, 1, 3}));
    // One second later 2 has closed and 5 has opened, and its order number 0 puts it first.
    SetLocalNow(plat::DateTime(2024, 5, 1, 10, 0, 1));
    EXPECT_EQ(Open(), (std::vector<int>{5, 1, 3}));
}

TEST_F(DailyTables, AnUnparsableWindowFailsTheList) {
    LoadRows<ClientDailyCategoryData>(
        {{{"CategoryID", 7}, {"StartDate", "2099/01/01 00:00:00"}, {"EndDate", "2099/1/2"}}});
    // The window starts far in the future, so the row could be ruled out by its start alone; the
    // malformed end must still raise an error rather than quietly close the category.
    EXPECT_THROW((void)ClientDailyCategoryData::Instance()->FindOpenList(), MasterDataError);
}

TEST_F(DailyTables, DailyQuestsAreKeyedByCategoryAndUniquelyByQuest) {
    LoadRows<ClientDailyQuestData>({{{"CategoryID", 2}, {"QuestID", 100002}},
                                    {{"CategoryID", 1}, {"QuestID", 100001}},
                                    {{"CategoryID", 2}, {"QuestID", 100003}, {"ChangeAI_ID", "1"}}});
    const auto& quests = ClientDailyQuestData::Instance()->FindQuestList(2);
    ASSERT_EQ(quests.size(), 2u);
    EXPECT_EQ(quests[0]->QuestID, 100002);
    EXPECT_EQ(quests[1]->ChangeAI_ID, "1");
    EXPECT_EQ(ClientDailyQuestData::Instance()->Find(100001).CategoryID, 1);
    EXPECT_THROW((void)ClientDailyQuestData::Instance()->Find(100004), MasterLookupError);
    EXPECT_THROW((void)ClientDailyQuestData::Instance()->FindQuestList(3), MasterLookupError);
    // Quest 100002 exists but belongs to category 2; a mismatched pair gives null where the other
    // quest lookups throw.
    EXPECT_EQ(ClientDailyQuestData::Instance()->FindArea(1, 100002), nullptr);

    LoadRows<ClientDailyCategoryData>(
        {{{"CategoryID", 2}, {"Category", "Aw"}}, {{"CategoryID", 2}, {"Category", "Ex"}}});
    // With a repeated category ID the single lookup gives the earlier row, while the list lookup
    // keeps both.
    EXPECT_EQ(ClientDailyCategoryData::Instance()->Find(2)->Category, "Aw");
    EXPECT_EQ(ClientDailyCategoryData::Instance()->FindWorldList(2).size(), 2u);
}

}  // namespace
