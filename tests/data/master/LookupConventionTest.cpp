/*
 * Pins down the lookup behaviour shared across the master tables: what a miss, a repeated key, a
 * reload and an unloaded table each lead to. Some lookups answer null for a missing key, others
 * throw MasterLookupError, and callers must know which kind they use. Repeated keys are settled at
 * load time for unique indices, which refuse the table, and at lookup time elsewhere, where the
 * earlier row wins. A table becomes visible through Instance only after its load has succeeded,
 * and these tests rely on starting with nothing loaded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/master/ClientAwakeningData.h"
#include "data/master/ClientDailyQuestData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/ClientGachaFreeSettingData.h"
#include "data/master/ClientItemData.h"
#include "data/master/ClientLibraryEnemyData.h"
#include "data/master/ClientLibraryUnitData.h"
#include "data/master/ClientLibraryWeaponData.h"
#include "data/master/ClientMainQuestData.h"
#include "data/master/ClientStageEnemyData.h"
#include "data/master/ClientUnitData.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

using LookupConvention = MasterTest;

// Loading "[]" is a success and publishes an instance, which differs from a table that was never
// loaded: here a lookup reports a missing row, not a missing table.
TEST_F(LookupConvention, AnEmptyTableLoadsWithNullScansNullSoftLookupsAndFailingStrictOnes) {
    ClientUnitData::LoadText("[]");
    ClientItemData::LoadText("[]");
    ClientMainQuestData::LoadText("[]");
    ClientStageEnemyData::LoadText("[]");

    EXPECT_TRUE(ClientUnitData::Instance()->list.empty());
    EXPECT_EQ(ClientUnitData::Instance()->Find(1), nullptr);
    EXPECT_EQ(ClientItemData::Instance()->Find(1), nullptr);
    // FindAreaList follows the strict side too: an unknown area throws and does not yield an empty
    // list.
    EXPECT_THROW((void)ClientMainQuestData::Instance()->Find(1), MasterLookupError);
    EXPECT_THROW((void)ClientMainQuestData::Instance()->FindAreaList(1), MasterLookupError);
    EXPECT_THROW((void)ClientStageEnemyData::Instance()->Find(1), MasterLookupError);
}

TEST_F(LookupConvention, WithRepeatedKeysScansAndFirstWinsIndicesGiveTheEarlierRow) {
    LoadRows<ClientEnemyData>({{{"EnemyID", 5}, {"Name", "first"}}, {{"EnemyID", 5}, {"Name", "second"}}});
    LoadRows<ClientGachaFreeSettingData>({{{"IDX", 3}, {"GachaID", 10}}, {{"IDX", 3}, {"GachaID", 20}}});

    EXPECT_EQ(ClientEnemyData::Instance()->Find(5)->Name, "first");
    // Find on this table returns a row by reference, so it has no null to give and must throw for
    // key 4.
    EXPECT_EQ(ClientGachaFreeSettingData::Instance()->Find(3).GachaID, 10);
    EXPECT_THROW((void)ClientGachaFreeSettingData::Instance()->Find(4), MasterLookupError);
}

// One load that must fail. The message is matched as a part of the full text, so most cases name
// just the index and the key.
struct RepeatedKey {
    const char* name;
    std::function<void()> load;
    const char* message;
};

TEST_F(LookupConvention, ARepeatedKeyOfAUniqueIndexFailsTheLoad) {
    const RepeatedKey cases[] = {
        {"item id",
         [] {
             LoadRows<ClientItemData>({{{"ItemID", 200001}}, {{"ItemID", 200001}}});
         },
         R"(Master table "ItemData": dic repeats the key 200001)"},
        {"stage id of a main quest",
         [] {
             LoadRows<ClientMainQuestData>({{{"AreaID", 1}, {"StageID", 7}}, {{"AreaID", 2}, {"StageID", 7}}});
         },
         "stageDic repeats the key 7"},
        {"quest id of a daily quest",
         [] {
             // The second row names no CategoryID; LoadRows fills fields left out with defaults,
             // so the repeated QuestID remains the cause of the failure.
             LoadRows<ClientDailyQuestData>({{{"CategoryID", 1}, {"QuestID", 100001}}, {{"QuestID", 100001}}});
         },
         "stageDic repeats the key 100001"},
        {"unit and awakening count",
         [] {
             // The index key is the pair, and the message prints both halves.
             LoadRows<ClientAwakeningData>({{{"UnitID", 1}, {"AwakeCount", 2}}, {{"UnitID", 1}, {"AwakeCount", 2}}});
         },
         "dic repeats the key (1, 2)"},
        {"one unit on two picture-book entries",
         [] {
             // The LibraryUID values differ, so the first index accepts both rows and the clash
             // shows up in dic1, keyed by UnitID.
             LoadRows<ClientLibraryUnitData>({{{"LibraryUID", 1}, {"UnitID", 9}}, {{"LibraryUID", 2}, {"UnitID", 9}}});
         },
         "dic1 repeats the key 9"},
        {"picture-book entry of weapons",
         [] {
             LoadRows<ClientLibraryWeaponData>(
                 {{{"LibraryWID", 1}, {"WeaponID", 1}}, {{"LibraryWID", 1}, {"WeaponID", 2}}});
         },
         "dic repeats the key 1"},
        {"enemy group of the picture book",
         [] {
             LoadRows<ClientLibraryEnemyData>(
                 {{{"LibraryEID", 1}, {"EnemyID", 4}}, {{"LibraryEID", 2}, {"EnemyID", 4}}});
         },
         "dic1 repeats the key 4"},
    };
    for (const RepeatedKey& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.load();
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded";
        } catch (const MasterDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A failed load publishes nothing: no half-indexed table is ever visible.
    EXPECT_EQ(ClientItemData::Instance(), nullptr);
    // This case fails at its second index, after the first one was filled, and still leaves no
    // instance behind.
    EXPECT_EQ(ClientLibraryUnitData::Instance(), nullptr);
}

TEST_F(LookupConvention, ASecondLoadLeavesNoRowOfTheFirstVisible) {
    LoadRows<ClientItemData>({{{"ItemID", 1}, {"Name", "old"}}, {{"ItemID", 2}, {"Name", "old"}}});
    // A raw pointer is kept on purpose: it does not hold the table itself, so the read after the
    // reload depends on the old rows staying alive.
    const ClientItemData::Data* oldRow = ClientItemData::Instance()->Find(1).Get();
    LoadRows<ClientItemData>({{{"ItemID", 1}, {"Name", "new"}}, {{"ItemID", 3}, {"Name", "new"}}});

    EXPECT_EQ(ClientItemData::Instance()->list.size(), 2u);
    EXPECT_EQ(ClientItemData::Instance()->Find(1)->Name, "new");
    // Key 2 existed only in the first load, so a hit here would mean that the indices had been
    // merged.
    EXPECT_EQ(ClientItemData::Instance()->Find(2), nullptr);
    EXPECT_EQ(ClientItemData::Instance()->Find(3)->Name, "new");
    // A row handed out before the reload stays readable.
    EXPECT_EQ(oldRow->Name, "old");
}

TEST_F(LookupConvention, UsingAMissingRowOrAnUnloadedTableIsADefinedError) {
    EXPECT_EQ(ClientUnitData::Instance(), nullptr);
    // Instance gives a null reference before the first load, and going through it throws a
    // catchable error where a raw null pointer would be undefined behaviour.
    EXPECT_THROW((void)ClientUnitData::Instance()->Find(1), plat::NullReferenceError);
    ClientUnitData::LoadText("[]");
    try {
        (void)ClientUnitData::Instance()->Find(1)->Name;
        ADD_FAILURE() << "read through a missing row";
    } catch (const plat::NullReferenceError& e) {
        // The message names the table, which tells a missing row apart from other null references.
        EXPECT_STREQ(e.what(), "ClientUnitData: row is null");
    }
}

}  // namespace
