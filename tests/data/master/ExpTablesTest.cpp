/*
 * Checks how two experience tables turn experience into a level, a level into its row, and a rank
 * into a summed gauge. The fixture reloads both tables before each test: the first has ascending
 * thresholds, the second deliberately keeps rank 3 ahead of rank 2. The tests then query the
 * loaded instances, so an expected value depends on asset order as well as on the numbers. Lookups
 * without a match split into two groups, those that throw and those that answer null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "data/master/ClientExpData.h"
#include "data/master/ClientPlayerExpData.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

class ExpTables : public MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        // The first threshold is 0, so zero experience already has a level and only a negative
        // amount falls below the table.
        LoadRows<ClientExpData>({{{"Level", 1}, {"Exp", 0}, {"NextExp", 100}},
                                 {{"Level", 2}, {"Exp", 100}, {"NextExp", 250}},
                                 {{"Level", 3}, {"Exp", 250}, {"NextExp", 2147483647}}});
        LoadRows<ClientPlayerExpData>({{{"Level", 1}, {"Exp", 10}, {"SkillGuage", 0.1}},
                                       {{"Level", 3}, {"Exp", 300}, {"SkillGuage", 0.2}},
                                       {{"Level", 2}, {"Exp", 100}, {"SkillGuage", 0.3}}});
    }
};

struct ExpToLevel {
    int64_t exp;
    int level;
};

TEST_F(ExpTables, FindExpToLevelGivesTheLastRowWhoseThresholdIsReached) {
    // Each threshold is tried at its own value and one below: 99 stays at level 1, 100 reaches
    // level 2. The largest int64_t guards against narrowing the argument to 32 bits.
    const ExpToLevel cases[] = {
        {0, 1}, {99, 1}, {100, 2}, {249, 2}, {250, 3}, {251, 3}, {std::numeric_limits<int64_t>::max(), 3}};
    for (const ExpToLevel& c : cases) {
        SCOPED_TRACE(c.exp);
        EXPECT_EQ(ClientExpData::Instance()->FindExpToLevel(c.exp).Level, c.level);
    }
    EXPECT_THROW((void)ClientExpData::Instance()->FindExpToLevel(-1), MasterLookupError);
}

TEST_F(ExpTables, RowsOutOfOrderAreNotSortedByFindExpToLevel) {
    // Rank 3 (Exp 300) precedes rank 2 (Exp 100) in the asset: at 500 the last qualifying row is rank 2.
    EXPECT_EQ(ClientPlayerExpData::Instance()->FindExpToLevel(500).Level, 2);
    EXPECT_EQ(ClientPlayerExpData::Instance()->FindExpToLevel(150).Level, 2);
    // 9 is below the smallest threshold, 10, so no row qualifies.
    EXPECT_THROW((void)ClientPlayerExpData::Instance()->FindExpToLevel(9), MasterLookupError);
}

TEST_F(ExpTables, FindSkillGuageSumsTheRowsUpToTheRank) {
    const auto& table = *ClientPlayerExpData::Instance();
    EXPECT_EQ(table.FindSkillGuage(0), 0.0f);
    EXPECT_EQ(table.FindSkillGuage(1), 0.1f);
    // Rank 3 sits between the two summed rows and is skipped: the scan filters by level and does
    // not stop at the first higher one.
    EXPECT_EQ(table.FindSkillGuage(2), 0.1f + 0.3f);
    // Every row, in asset order, in single precision.
    EXPECT_EQ(table.FindSkillGuage(99), 0.1f + 0.2f + 0.3f);
}

TEST_F(ExpTables, AMissingRankIsNullForFindLevelToExpAndAnErrorForFind) {
    EXPECT_EQ(ClientPlayerExpData::Instance()->FindLevelToExp(4), nullptr);
    EXPECT_THROW((void)ClientPlayerExpData::Instance()->Find(4), MasterLookupError);
    EXPECT_EQ(ClientPlayerExpData::Instance()->Find(3).Exp, 300);
    EXPECT_EQ(ClientPlayerExpData::Instance()->FindLevelToExp(3)->Exp, 300);
    EXPECT_EQ(ClientExpData::Instance()->FindLevelToExp(2)->NextExp, 250);
    EXPECT_EQ(ClientExpData::Instance()->FindLevelToExp(9), nullptr);
}

}  // namespace
