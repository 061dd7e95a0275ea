/*
 * Checks the quest, world and stage drop tables, where one key often leads to several rows. The
 * grouped lists keep the order of the asset, so a caller that needs another order has to sort for
 * itself. The drop rate table is looked up by a difference of levels, which is clamped before the
 * search. Strict lookups throw for an unknown key and the others answer null, and both kinds can
 * occur on the same table.
 */
#include <gtest/gtest.h>

#include "data/master/ClientDropLevelRateData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientMainWorldData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

using QuestStageTables = MasterTest;

// The rows of area 1 are stored as stages 3, 1, 2 with a row of area 2 between them, so both
// grouping and order are visible in the result.
TEST_F(QuestStageTables, AnAreaListKeepsAssetOrderAndTheStageIndexIsStrict) {
    LoadRows<ClientMainQuestData>({{{"AreaID", 1}, {"StageID", 3}, {"No", 3}},
                                   {{"AreaID", 2}, {"StageID", 4}, {"No", 1}},
                                   {{"AreaID", 1}, {"StageID", 1}, {"No", 1}},
                                   {{"AreaID", 1}, {"StageID", 2}, {"No", 2}}});
    const auto& area = ClientMainQuestData::Instance()->FindAreaList(1);
    ASSERT_EQ(area.size(), 3u);
    EXPECT_EQ(area[0]->StageID, 3);
    EXPECT_EQ(area[1]->StageID, 1);
    EXPECT_EQ(area[2]->StageID, 2);
    EXPECT_EQ(ClientMainQuestData::Instance()->Find(4).AreaID, 2);
    EXPECT_THROW((void)ClientMainQuestData::Instance()->Find(5), MasterLookupError);
    EXPECT_EQ(ClientMainQuestData::Instance()->FindArea(1, 2)->No, 2);
    // Area 2 exists but its one row has stage 4 and number 1, so the second argument finds nothing
    // and the answer is null.
    EXPECT_EQ(ClientMainQuestData::Instance()->FindArea(2, 2), nullptr);
}

// The argument of FindWorldList is an area, despite the name: 2 collects the rows of world 2 and
// world 1 that share area 2.
TEST_F(QuestStageTables, TheWorldListIsKeyedByAreaAcrossWorlds) {
    LoadRows<ClientMainWorldData>({{{"WorldID", 2}, {"AreaID", 2}, {"BackGround", "w2a2"}},
                                   {{"WorldID", 1}, {"AreaID", 1}, {"BackGround", "w1a1"}},
                                   {{"WorldID", 1}, {"AreaID", 2}, {"BackGround", "w1a2"}}});
    EXPECT_EQ(ClientMainWorldData::Instance()->Find(1, 2)->BackGround, "w1a2");
    // World 2 and area 1 each occur, but not in the same row, so both parts of the key must match
    // together.
    EXPECT_EQ(ClientMainWorldData::Instance()->Find(2, 1), nullptr);
    const auto& areaTwo = ClientMainWorldData::Instance()->FindWorldList(2);
    ASSERT_EQ(areaTwo.size(), 2u);
    EXPECT_EQ(areaTwo[0]->BackGround, "w2a2");
    EXPECT_EQ(areaTwo[1]->BackGround, "w1a2");
    EXPECT_THROW((void)ClientMainWorldData::Instance()->FindWorldList(3), MasterLookupError);
}

// row is the clamped difference expected for the two levels, which is also the Level of the row to
// be found.
struct Gap {
    int stageLevel;
    int unitLevel;
    int row;
};

TEST_F(QuestStageTables, TheDropLevelGapIsClampedToTenEitherWay) {
    // Level 10 appears twice, and the rate of 10 expected below means that the first of the two is
    // used.
    LoadRows<ClientDropLevelRateData>({{{"Level", -10}, {"ItemRate", -50}},
                                       {{"Level", 9}, {"ItemRate", 9}},
                                       {{"Level", 10}, {"ItemRate", 10}},
                                       {{"Level", 10}, {"ItemRate", 99}}});
    // The difference is stage level minus unit level: 21 - 10 = 11 is clamped to 10, and 10 - 21 =
    // -11 to -10. In the last two cases the true difference is about 4.29 billion either way, too
    // large for an int, so a wrapped subtraction would pick the wrong end. The smallest int is
    // written as -2147483647 - 1 because 2147483648 is not an int literal.
    const Gap cases[] = {{20, 10, 10},
                         {21, 10, 10},
                         {60, 10, 10},
                         {10, 20, -10},
                         {10, 21, -10},
                         {10, 60, -10},
                         {19, 10, 9},
                         {2147483647, -2147483647 - 1, 10},
                         {-2147483647 - 1, 2147483647, -10}};
    for (const Gap& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stageLevel << " - " << c.unitLevel);
        const auto& row = ClientDropLevelRateData::Instance()->Find(c.stageLevel, c.unitLevel);
        EXPECT_EQ(row.Level, c.row);
        // Each rate equals its level except at -10, where it is -50, so a lookup that lost the
        // sign would be noticed.
        EXPECT_EQ(row.ItemRate, c.row == -10 ? -50 : c.row);
    }
    // Equal levels give a difference of 0, which has no row here; clamping does not move to the
    // nearest row, so the lookup throws.
    EXPECT_THROW((void)ClientDropLevelRateData::Instance()->Find(10, 10), MasterLookupError);
}

TEST_F(QuestStageTables, StageListsKeepAssetOrderPerStageAndPerWeaponGroup) {
    LoadRows<ClientStageDropWeaponData>({{{"StageID", 1}, {"GroupID", 7}, {"Weapon1", 100}},
                                         {{"StageID", 2}, {"GroupID", 8}},
                                         {{"StageID", 3}, {"GroupID", 7}, {"Weapon1", 100}}});
    LoadRows<ClientStageDropItemData>(
        {{{"StageID", 5}, {"No", 2}}, {{"StageID", 6}, {"No", 1}}, {{"StageID", 5}, {"No", 1}}});
    LoadRows<ClientStageEnemyData>({{{"StageID", 5}, {"EnemyID", 2001}}});

    // Weapon drops are listed by GroupID, which gathers stages 1 and 3, while Find on the same
    // table goes by StageID.
    const auto& group = ClientStageDropWeaponData::Instance()->FindList(7);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0]->StageID, 1);
    EXPECT_EQ(group[1]->StageID, 3);
    EXPECT_EQ(ClientStageDropWeaponData::Instance()->Find(2)->GroupID, 8);
    EXPECT_THROW((void)ClientStageDropWeaponData::Instance()->FindList(9), MasterLookupError);

    const auto drops = ClientStageDropItemData::Instance()->FindList(5);
    ASSERT_TRUE(drops);
    // Number 2 is stored before number 1 and stays first; the single lookup below returns that
    // same first row.
    EXPECT_EQ((*drops)[0]->No, 2);
    EXPECT_EQ((*drops)[1]->No, 1);
    EXPECT_EQ(ClientStageDropItemData::Instance()->Find(5)->No, 2);
    // An unknown stage gives null here, unlike the weapon groups and the stage enemies, which
    // throw.
    EXPECT_EQ(ClientStageDropItemData::Instance()->FindList(7), nullptr);

    EXPECT_EQ(ClientStageEnemyData::Instance()->Find(5).size(), 1u);
    EXPECT_THROW((void)ClientStageEnemyData::Instance()->Find(6), MasterLookupError);
}

}  // namespace
