/*
 * Loads a few hand-written rows into one or two master tables and checks what the lookups give
 * back. The cases pin down how the tables treat awkward input: level ranges with gaps or overlaps,
 * duplicate ids, ids without a row, and lists that must keep the order of their rows. Each test
 * loads its rows first through LoadRows and then reads the table through Instance(). Where one
 * lookup depends on a second table, as with held units, both are loaded before it is called.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/master/ClientAbilityData.h"
#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientUnitAbilityData.h"
#include "data/master/ClientUnitBreakThroughStatusData_1.h"
#include "data/master/ClientUnitData.h"
#include "data/master/ClientUnitLevelData.h"
#include "data/master/ClientWeaponData.h"
#include "data/master/ClientWeaponSetBuffData.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

using UnitTables = MasterTest;

// One lookup and its expected sums; 0 in both sums stands for a level that the index doesn't hold.
struct LevelValue {
    int paramType;
    int level;
    float hp;
    float attack;
};

TEST_F(UnitTables, TheLevelIndexHoldsCumulativeValuesAndSkipsLevelsWithoutAPredecessor) {
    LoadRows<ClientUnitLevelData>({
        {{"ParamType", 1}, {"LevelMin", 1}, {"LevelMax", 3}, {"Hp", 10.0}, {"Attack", 1.5}, {"Recovery", 0.25}},
        {{"ParamType", 1}, {"LevelMin", 4}, {"LevelMax", 5}, {"Hp", 20.0}, {"Attack", 2.0}},
        // A gap: levels 7 and 8 need level 6, which no row covers.
        {{"ParamType", 1}, {"LevelMin", 7}, {"LevelMax", 8}, {"Hp", 99.0}},
        // Rows out of order: 2..3 comes before 1 and is skipped.
        {{"ParamType", 2}, {"LevelMin", 2}, {"LevelMax", 3}, {"Hp", 5.0}},
        {{"ParamType", 2}, {"LevelMin", 1}, {"LevelMax", 1}, {"Hp", 7.0}},
        // LevelMin 0 behaves like 1; a reversed range adds nothing.
        {{"ParamType", 3}, {"LevelMin", 0}, {"LevelMax", 2}, {"Hp", 1.0}},
        {{"ParamType", 3}, {"LevelMin", 5}, {"LevelMax", 4}, {"Hp", 1.0}},
    });
    // A row's values are added once for each level it covers. For ParamType 1, level 3 has 3 x 10
    // = 30 Hp, level 4 adds 20 to reach 50, and level 5 reaches 70. Attack runs 4.5, 6.5, 8.5 in
    // the same way.
    const LevelValue cases[] = {
        {1, 1, 10.0f, 1.5f}, {1, 3, 30.0f, 4.5f}, {1, 4, 50.0f, 6.5f}, {1, 5, 70.0f, 8.5f}, {1, 6, 0, 0},
        {1, 7, 0, 0},        {1, 0, 0, 0},        {2, 1, 7.0f, 0},     {2, 2, 0, 0},        {3, 0, 0, 0},
        {3, 2, 2.0f, 0},     {3, 3, 0, 0},        {9, 1, 0, 0},
    };
    for (const LevelValue& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paramType << "/" << c.level);
        const auto values = ClientUnitLevelData::Instance()->Find(c.paramType, c.level);
        // Exact comparison works because these inputs and their sums have exact float values.
        EXPECT_EQ(values.Hp, c.hp);
        EXPECT_EQ(values.Attack, c.attack);
        EXPECT_EQ(values.Defence, 0.0f);
    }
    EXPECT_EQ(ClientUnitLevelData::Instance()->Find(1, 3).Recovery, 0.75f);
}

// Level 3 lies in both 1..3 and 3..4, and the load throws instead of letting one row win.
TEST_F(UnitTables, ALevelCoveredTwiceFailsTheLoad) {
    EXPECT_THROW(LoadRows<ClientUnitLevelData>({{{"ParamType", 1}, {"LevelMin", 1}, {"LevelMax", 3}},
                                                {{"ParamType", 1}, {"LevelMin", 3}, {"LevelMax", 4}}}),
                 MasterDataError);
    // A range far beyond any level curve is refused instead of filling memory.
    EXPECT_THROW(LoadRows<ClientUnitLevelData>({{{"ParamType", 1}, {"LevelMin", 1}, {"LevelMax", 2147483647}}}),
                 MasterDataError);
    // No load succeeded in this test, so null shows that a failed one leaves no partly filled
    // table behind.
    EXPECT_EQ(ClientUnitLevelData::Instance(), nullptr);
}

struct HeldUnit {
    int UnitID;
    int Awakening;
};

// The unit row of id 10 supplies rarity 5 and type 2, and Awakening supplies the count. The rows
// of rarity 7 and of type 3 share the count 2 and would be picked if either key were ignored.
TEST_F(UnitTables, BreakThroughRowsOfAHeldUnitFollowItsUnitRow) {
    LoadRows<ClientUnitData>({{{"UnitID", 10}, {"Rarerity", 5}, {"BTStatusID", 2}}});
    LoadRows<ClientUnitBreakThroughStatusData_1>({
        {{"Rarerity", 5}, {"Count", 1}, {"Type", 2}, {"AttackRate", 0.1}},
        {{"Rarerity", 7}, {"Count", 2}, {"Type", 2}, {"AttackRate", 0.9}},
        {{"Rarerity", 5}, {"Count", 2}, {"Type", 2}, {"AttackRate", 0.2}},
        {{"Rarerity", 5}, {"Count", 2}, {"Type", 3}, {"AttackRate", 0.7}},
    });
    const auto& table = *ClientUnitBreakThroughStatusData_1::Instance();
    EXPECT_EQ(table.Find(HeldUnit{10, 1})->AttackRate, 0.1f);
    // NextFind looks one count ahead: from 1 it gives the row of count 2, and from 2 it gives null
    // because there is no row of count 3.
    EXPECT_EQ(table.NextFind(HeldUnit{10, 1})->AttackRate, 0.2f);
    EXPECT_EQ(table.Find(HeldUnit{10, 2})->AttackRate, 0.2f);
    EXPECT_EQ(table.NextFind(HeldUnit{10, 2}), nullptr);
    EXPECT_EQ(table.Find(HeldUnit{10, 0}), nullptr);
    EXPECT_EQ(table.Find(7, 2, 2)->AttackRate, 0.9f);
    // A held unit whose id has no unit row finds nothing instead of reading through a missing row.
    EXPECT_EQ(table.Find(HeldUnit{11, 1}), nullptr);
    EXPECT_EQ(table.NextFind(HeldUnit{11, 1}), nullptr);
}

TEST_F(UnitTables, TheAwakeningPairIndexAndTheUnitAbilityListAnswerEveryPair) {
    LoadRows<ClientAwakeningData>({{{"UnitID", 1}, {"AwakeCount", 0}, {"ItemID1", 200002}, {"Count1", 1}},
                                   {{"UnitID", 1}, {"AwakeCount", 1}, {"ItemID1", 200002}, {"Count1", 3}},
                                   {{"UnitID", 2}, {"AwakeCount", 0}, {"ItemID1", 200003}, {"Count1", 5}}});
    LoadRows<ClientUnitAbilityData>(
        {{{"UnitID", 1}, {"AbilityID", 30}}, {{"UnitID", 2}, {"AbilityID", 31}}, {{"UnitID", 1}, {"AbilityID", 32}}});
    EXPECT_EQ(ClientAwakeningData::Instance()->Find(1, 1)->Count1, 3);
    EXPECT_EQ(ClientAwakeningData::Instance()->Find(2, 0)->ItemID1, 200003);
    // Unit 2 and count 1 both occur in the rows, but never together, so the pair has no answer.
    EXPECT_EQ(ClientAwakeningData::Instance()->Find(2, 1), nullptr);
    EXPECT_EQ(ClientAwakeningData::Instance()->Find(1, 0)->Count1, 1);

    const auto abilities = ClientUnitAbilityData::Instance()->Find(1);
    // The size is asserted first because the lines below index the list. Unit 1 keeps 30 before
    // 32, with the row of unit 2 between them left out.
    ASSERT_EQ(abilities.size(), 2u);
    EXPECT_EQ(abilities[0]->AbilityID, 30);
    EXPECT_EQ(abilities[1]->AbilityID, 32);
    EXPECT_TRUE(ClientUnitAbilityData::Instance()->Find(3).empty());
}

TEST_F(UnitTables, AbilitiesGiveTheEarlierRowAndAMissingIdIsADefinedError) {
    // A duplicate id is accepted here, unlike a doubly covered level; the first row answers for
    // it.
    LoadRows<ClientAbilityData>({{{"AbilityID", 161}, {"Value", 10.0}}, {{"AbilityID", 161}, {"Value", 20.0}}});
    EXPECT_EQ(ClientAbilityData::Instance()->Find(161)->Value, 10.0f);
    EXPECT_EQ(ClientAbilityData::Instance()->Get(161).Value, 10.0f);
    EXPECT_EQ(ClientAbilityData::Instance()->Find(171), nullptr);
    // Find reports a missing id with null, while Get returns a reference and has to throw.
    // ADD_FAILURE is reached only if Get returns.
    try {
        (void)ClientAbilityData::Instance()->Get(171);
        ADD_FAILURE() << "found";
    } catch (const MasterLookupError& e) {
        EXPECT_STREQ(e.what(), "ClientAbilityData: no row for AbilityID 171");
    }
}

TEST_F(UnitTables, AWeaponWithoutSetLinksGivesNullAndLinksKeepAssetOrder) {
    LoadRows<ClientWeaponData>({{{"WeaponID", 1}, {"World", 1}}, {{"WeaponID", 2}, {"UpgradeWorld", 1}}});
    LoadRows<ClientWeaponSetBuffData>({{{"WeaponID", 1}, {"LinkWeaponID", 2}},
                                       {{"WeaponID", 3}, {"LinkWeaponID", 1}},
                                       {{"WeaponID", 1}, {"LinkWeaponID", 2}}});
    // Weapon 2 appears only as a link target, and links are looked up by WeaponID alone.
    EXPECT_EQ(ClientWeaponSetBuffData::Instance()->Find(2), nullptr);
    const auto links = ClientWeaponSetBuffData::Instance()->Find(1);
    ASSERT_TRUE(links);
    ASSERT_EQ(links->size(), 2u);
    // Rows 0 and 2 have equal contents, so only their addresses can show that both were kept, in
    // order, and that the result points into the table's own list.
    EXPECT_EQ((*links)[0], &ClientWeaponSetBuffData::Instance()->list[0]);
    EXPECT_EQ((*links)[1], &ClientWeaponSetBuffData::Instance()->list[2]);
    EXPECT_EQ(ClientWeaponData::Instance()->Find(2)->UpgradeWorld, 1);
    EXPECT_EQ(ClientWeaponData::Instance()->Find(4), nullptr);
}

}  // namespace
