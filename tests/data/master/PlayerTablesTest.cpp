/*
 * Checks player-related lookups: buffs for a list of records, skill tree nodes, app versions per
 * OS, and picture-book entries. Each test loads a few rows, often with a repeated key or a gap,
 * and queries the instance. Where a key occurs twice, the row stored first is returned. Misses are
 * not uniform: a single lookup answers null, zero or an empty text, while the buff list throws.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientPassiveLevelData.h"
#include "data/master/ClientPlayerBuffData.h"
#include "data/master/ClientSkillTreeData.h"
#include "data/master/ClientVersionData.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

using PlayerTables = MasterTest;

// FindList accepts a vector of this test-local type, so the member name is what links a record to
// a buff.
struct BuffRecord {
    int PlayerBuffID;
};

TEST_F(PlayerTables, PlayerBuffListsFollowTheRecordsAndFailOnAMissingBuff) {
    LoadRows<ClientPlayerBuffData>({{{"PlayerBuffID", 1}, {"Value1", 1.5}},
                                    {{"PlayerBuffID", 2}, {"Value1", 2.0}},
                                    {{"PlayerBuffID", 1}, {"Value1", 9.0}}});
    const auto& table = *ClientPlayerBuffData::Instance();
    EXPECT_TRUE(table.FindList(std::vector<BuffRecord>{}).empty());

    // The result has one entry per record, in record order, so asking for buff 1 twice gives it
    // twice.
    const auto twice = table.FindList(std::vector<BuffRecord>{{2}, {1}, {1}});
    ASSERT_EQ(twice.size(), 3u);
    EXPECT_EQ(twice[0]->Value1, 2.0f);
    // Comparing addresses shows that the entries point into the table's own rows, and that buff 1
    // means the row with 1.5 and not the later one with 9.0.
    EXPECT_EQ(twice[1], &table.list[0]);
    EXPECT_EQ(twice[2], &table.list[0]);

    // One unknown buff fails the whole call, even though buff 1 was found; no shortened list is
    // returned.
    EXPECT_THROW((void)table.FindList(std::vector<BuffRecord>{{1}, {3}}), MasterLookupError);
    EXPECT_EQ(table.Find(3), nullptr);
}

TEST_F(PlayerTables, SkillTreeNodesAreFoundByTheTripleOrByTheirPassive) {
    LoadRows<ClientSkillTreeData>({{{"Category", 1}, {"ID", 2}, {"Level", 1}, {"PassiveID", 301}},
                                   {{"Category", 1}, {"ID", 2}, {"Level", 2}, {"PassiveID", 302}},
                                   {{"Category", 2}, {"ID", 2}, {"Level", 2}, {"PassiveID", 302}}});
    const auto& tree = *ClientSkillTreeData::Instance();
    EXPECT_EQ(tree.Find(1, 2, 2)->PassiveID, 302);
    EXPECT_EQ(tree.Find(2, 2, 2)->PassiveID, 302);
    EXPECT_EQ(tree.Find(1, 2, 3), nullptr);
    // Passive 302 belongs to two nodes, and the one-argument form returns the earlier, the second
    // row.
    EXPECT_EQ(tree.Find(302), &tree.list[1]);
    EXPECT_EQ(tree.Find(303), nullptr);

    LoadRows<ClientPassiveLevelData>({{{"Level", 1}}, {{"Level", 2}}});
    EXPECT_EQ(ClientPassiveLevelData::Instance()->Find(2 + 1), nullptr);
}

TEST_F(PlayerTables, TheVersionLookupsFallBackToZeroAndTheEmptyText) {
    LoadRows<ClientVersionData>({{{"OS", 12}, {"PatchVersion", 7}, {"StoreUrl", "https://apps.example/ios"}}});
    // The table holds OS 12 alone. A result of 0 is thus also what a caller gets for an absent OS,
    // not just for a stored version 0.
    EXPECT_EQ(ClientVersionData::Instance()->Find(11), 0);
    EXPECT_EQ(ClientVersionData::Instance()->FindStore(11), "");

    LoadRows<ClientVersionData>({{{"OS", 11}, {"PatchVersion", 3}, {"StoreUrl", "https://play.example/first"}},
                                 {{"OS", 11}, {"PatchVersion", 4}, {"StoreUrl", "https://play.example/second"}}});
    // Both lookups settle on the same row, so version and store text belong together.
    EXPECT_EQ(ClientVersionData::Instance()->Find(11), 3);
    EXPECT_EQ(ClientVersionData::Instance()->FindStore(11), "https://play.example/first");
}

TEST_F(PlayerTables, APictureBookEntryWithoutARowIsNull) {
    LoadRows<ClientLibraryUnitData>({{{"LibraryUID", 1}, {"UnitID", 101}}, {{"LibraryUID", 3}, {"UnitID", 103}}});
    // The entries are 1 and 3: the number is a key and not a position, so 2 is a miss although two
    // rows exist.
    EXPECT_EQ(ClientLibraryUnitData::Instance()->Find(2), nullptr);
    EXPECT_EQ(ClientLibraryUnitData::Instance()->Find(3)->UnitID, 103);
    EXPECT_EQ(ClientLibraryUnitData::Instance()->FindUID(101)->LibraryUID, 1);
}

}  // namespace
