/*
 * Checks the inn tables: level bonuses per room, the next level of a room, host buffs, and plain
 * scans by key. Each test loads its own rows and then queries the instance. Room levels are sorted
 * for the per-room list while the table's own list keeps asset order, so two lookups for the same
 * room can begin with different rows. The free buff list is derived from the loaded rows and not
 * taken from the asset.
 */
#include <gtest/gtest.h>

#include "data/master/ClientHouseBuffData.h"
#include "data/master/ClientHouseData.h"
#include "data/master/ClientHouseData_1.h"
#include "data/master/ClientHouseLevelData.h"
#include "tests/support/MasterFixture.h"

namespace {

using InnTables = MasterTest;

// FindBonus accepts this test-local type, so callers are not tied to one record class. The member
// names are part of that contract.
struct Room {
    int HouseID;
    int Level;
};

struct Bonus {
    int room;
    int level;
    int sum;
};

TEST_F(InnTables, FindBonusSumsTheRoomsLevelsUpToItsLevelInLevelOrder) {
    LoadRows<ClientHouseLevelData>({
        {{"HouseID", 1}, {"Level", 1}, {"Value", 1}},
        {{"HouseID", 1}, {"Level", 2}, {"Value", 10}},
        {{"HouseID", 1}, {"Level", 3}, {"Value", 100}},
        {{"HouseID", 1}, {"Level", 4}, {"Value", 1000}},
        // Room 2 stores its levels as 3, 1, 2.
        {{"HouseID", 2}, {"Level", 3}, {"Value", 100}},
        {{"HouseID", 2}, {"Level", 1}, {"Value", 1}},
        {{"HouseID", 2}, {"Level", 2}, {"Value", 10}},
    });
    // Room 2 at level 3 gives 1 + 10 + 100 = 111 despite its stored order. Level 0 sums nothing,
    // level 9 stops at the highest stored level, and room 3 has no rows and gives 0 instead of an
    // error.
    const Bonus cases[] = {{1, 3, 111}, {2, 3, 111}, {1, 1, 1}, {1, 2, 11}, {1, 0, 0}, {2, 9, 111}, {3, 5, 0}};
    for (const Bonus& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room << "/" << c.level);
        EXPECT_EQ(ClientHouseLevelData::Instance()->FindBonus(Room{c.room, c.level}), c.sum);
    }
    const auto list = ClientHouseLevelData::Instance()->FindList(2);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)[0]->Level, 1);
    EXPECT_EQ((*list)[2]->Level, 3);
    EXPECT_EQ(ClientHouseLevelData::Instance()->FindList(3), nullptr);
    // Find returns the first stored row of the room, level 3, which shows that sorting the
    // per-room list left the table's order alone.
    EXPECT_EQ(ClientHouseLevelData::Instance()->Find(2)->Level, 3);
}

TEST_F(InnTables, FindNextLevelAsksForTheLevelAboveOnly) {
    LoadRows<ClientHouseLevelData>(
        {{{"HouseID", 1}, {"Level", 9}}, {{"HouseID", 1}, {"Level", 10}}, {{"HouseID", 2}, {"Level", 11}}});
    // Level 11 exists, but for room 2, so room 1 has nothing above 10.
    EXPECT_EQ(ClientHouseLevelData::Instance()->FindNextLevel(1, 10), nullptr);
    EXPECT_EQ(ClientHouseLevelData::Instance()->FindNextLevel(1, 9)->Level, 10);
    EXPECT_EQ(ClientHouseLevelData::Instance()->FindNextLevel(2, 10)->Level, 11);
    // The level above the largest int cannot be represented in an int; the lookup must answer null
    // here and not wrap round to another level.
    EXPECT_EQ(ClientHouseLevelData::Instance()->FindNextLevel(1, 2147483647), nullptr);
    EXPECT_EQ(ClientHouseLevelData::Instance()->FindLevel(1, 9)->Level, 9);
}

TEST_F(InnTables, HostBuffsAreFoundByTheirPlayerBuffAndTheFreeListIsRebuiltByEveryLoad) {
    const auto rows = RowsJson<ClientHouseBuffData>({
        {{"HouseBuffID", 1}, {"PlayerBuffID", 11}, {"IsFree", true}},
        {{"HouseBuffID", 2}, {"PlayerBuffID", 12}},
        {{"HouseBuffID", 3}, {"PlayerBuffID", 1}, {"IsFree", true}},
    });
    // The asset's FreeList carries all three rows here, including buff 2, which is not free. The
    // bare array loaded next has no FreeList at all.
    ClientHouseBuffData::LoadText(R"({"list": )" + rows + R"(, "FreeList": )" + rows + "}");
    ClientHouseBuffData::LoadText(rows);

    const auto& table = *ClientHouseBuffData::Instance();
    // The key is PlayerBuffID, so 1 finds host buff 3 and not host buff 1.
    EXPECT_EQ(table.Find(1)->HouseBuffID, 3);
    EXPECT_EQ(table.Find(12)->HouseBuffID, 2);
    EXPECT_EQ(table.Find(2), nullptr);
    EXPECT_EQ(table.FindHouseBuffID(2)->PlayerBuffID, 12);
    // Just the rows marked IsFree remain, in asset order.
    ASSERT_EQ(table.FreeList.size(), 2u);
    EXPECT_EQ(table.FreeList[0].HouseBuffID, 1);
    EXPECT_EQ(table.FreeList[1].HouseBuffID, 3);

    // With a FreeList in the asset the result is still 2 rows: the three supplied ones are neither
    // kept nor added to.
    ClientHouseBuffData::LoadText(R"({"list": )" + rows + R"(, "FreeList": )" + rows + "}");
    EXPECT_EQ(ClientHouseBuffData::Instance()->FreeList.size(), 2u);
}

TEST_F(InnTables, InnLevelsAndRoomsAreScans) {
    LoadRows<ClientHouseData_1>({{{"HouseLevel", 1}, {"PlayerRank", 1}}, {{"HouseLevel", 2}, {"PlayerRank", 5}}});
    LoadRows<ClientHouseData>({{{"HouseID", 1}, {"MaxLevel", 5}}});
    EXPECT_EQ(ClientHouseData_1::Instance()->Find(2)->PlayerRank, 5);
    EXPECT_EQ(ClientHouseData_1::Instance()->Find(3), nullptr);
    EXPECT_EQ(ClientHouseData::Instance()->Find(1)->MaxLevel, 5);
}

}  // namespace
