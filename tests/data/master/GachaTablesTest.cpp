/*
 * Checks which gacha banners are listed at a given moment and how strictly their date texts are
 * parsed. The fixture routes ServerClock to its own now_, so a test moves time by assigning that
 * member, and counts the reads in reads_. FindList compares the clock with each banner's dates,
 * reading the end only once the start has passed. A malformed end therefore stays unnoticed until
 * its banner begins, and then fails the whole list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientGachaSettingData.h"
#include "data/master/MasterDate.h"
#include "data/master/MasterError.h"
#include "data/master/ServerClock.h"
#include "tests/support/MasterFixture.h"

namespace {

class GachaTables : public MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        // The lambda captures this, so the source must be cleared in TearDown before the fixture
        // is destroyed.
        ServerClock::SetSource([this] {
            ++reads_;
            return now_;
        });
    }
    void TearDown() override {
        ServerClock::SetSource(nullptr);
        MasterTest::TearDown();
    }

    std::vector<int> Listed() const {
        std::vector<int> ids;
        for (const auto* row : ClientGachaSettingData::Instance()->FindList()) ids.push_back(row->GachaID);
        return ids;
    }

    // Noon is at once the start of banner 1 and the end of banner 2 in the first test, which puts
    // both inclusive bounds under test.
    plat::DateTime now_{2024, 5, 1, 12, 0, 0};
    int reads_ = 0;
};

TEST_F(GachaTables, ABannerIsListedFromItsStartToItsEndBothIncluded) {
    LoadRows<ClientGachaSettingData>({
        {{"GachaID", 1}, {"StartDate", "2024/05/01 12:00:00"}, {"EndDate", "2024/05/31 23:59:59"}},
        {{"GachaID", 2}, {"StartDate", "2024/04/01 00:00:00"}, {"EndDate", "2024/05/01 12:00:00"}},
        {{"GachaID", 3}, {"StartDate", "2024/05/01 12:00:01"}, {"EndDate", "2024/06/01 00:00:00"}},
        {{"GachaID", 4}, {"StartDate", "2024/04/01 00:00:00"}, {"EndDate", "2024/05/01 11:59:59"}},
        {{"GachaID", 99999}, {"StartDate", "2000/01/01 00:00:00"}, {"EndDate", "2099/12/31 23:59:59"}},
    });
    EXPECT_EQ(Listed(), (std::vector<int>{1, 2, 99999}));
    // The clock is read once per banner and once more for each banner whose start has passed.
    EXPECT_EQ(reads_, 5 + 4);

    // One second later banner 2, which ended at 12:00:00, drops out and banner 3, starting at
    // 12:00:01, comes in.
    now_ = now_.AddSeconds(1);
    EXPECT_EQ(Listed(), (std::vector<int>{1, 3, 99999}));
    EXPECT_EQ(ClientGachaSettingData::Instance()->Find(3)->StartDate, "2024/05/01 12:00:01");
    EXPECT_EQ(ClientGachaSettingData::Instance()->Find(5), nullptr);
}

TEST_F(GachaTables, AnUnparsableEndIsIgnoredBeforeTheStartAndFailsTheListAfterIt) {
    LoadRows<ClientGachaSettingData>({
        {{"GachaID", 1}, {"StartDate", "2024/04/01 00:00:00"}, {"EndDate", "2024/06/01 00:00:00"}},
        {{"GachaID", 2}, {"StartDate", "2024/06/01 00:00:00"}, {"EndDate", "soon"}},
    });
    // Banner 2 starts in June while the clock says May, so its end text "soon" is never parsed.
    EXPECT_EQ(Listed(), (std::vector<int>{1}));

    // This is the exact start of banner 2, so its end is now read. The result is an exception, not
    // a list with banner 1 alone.
    now_ = plat::DateTime(2024, 6, 1, 0, 0, 0);
    try {
        (void)ClientGachaSettingData::Instance()->FindList();
        ADD_FAILURE() << "listed";
    } catch (const MasterDataError& e) {
        EXPECT_STREQ(
            e.what(),
            R"(Master table "GachaSettingData" GachaID 2 field "EndDate": "soon" is not a date-time of the form yyyy/MM/dd HH:mm:ss)");
    }
}

TEST_F(GachaTables, TableDatesHaveOneFixedShapeAndARealCalendarDay) {
    EXPECT_EQ(*MasterDate::Parse("2024/02/29 23:59:59"), plat::DateTime(2024, 2, 29, 23, 59, 59));
    // The first three have the right shape but name no real time: 2023 is no leap year, and month
    // 13 and hour 24 do not exist. The others differ in shape, by missing padding, other
    // separators, absent seconds, surrounding characters or full-width digits.
    for (const char* text : {"2023/02/29 00:00:00", "2024/13/01 00:00:00", "2024/01/01 24:00:00", "2024/1/1 0:00:00",
                             "2024-01-01 00:00:00", "2024/01/01T00:00:00", "2024/01/01 00:00", "2024/01/01 00:00:00Z",
                             " 2024/01/01 00:00:00", "2024/01/01 00:00:00 ", "", "２０２４/01/01 00:00:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(MasterDate::Parse(text).has_value());
    }
}

}  // namespace
