/*
 * Checks how the answer to a finished stage is written into the player's data, by calling the
 * static functions of ResultPopup1 with no screen open. SetUp fills the master tables and
 * holdings, a test builds an answer by hand or with Drop, and the outcome is read from
 * UserManager. The last two tests cover DropCycle, which builds its list from the stage's drop
 * rows and the held record's counters and weapon flags.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/master/ClientItemData.h"
#include "data/master/ClientStageDropItemData.h"
#include "data/master/ClientStageDropWeaponData.h"
#include "data/player/HouseBuffData.h"
#include "data/player/ItemData.h"
#include "data/player/MainQuestData.h"
#include "data/player/MainWorldData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "results/ResultPopup1.h"
#include "tests/support/MasterFixture.h"

namespace {

class ResultWriteBack : public ::testing::Test {
  protected:
    void SetUp() override {
        // Emptying everything first also lets a test call SetUp again to begin a new case from the
        // same state.
        UnloadAllMasterTables();
        UserManager::Reset();
        LoadRows<ClientItemData>({{{"ItemID", 100001}, {"ObjectType", 1}},
                                  {{"ItemID", 210001}, {"ObjectType", 2}},
                                  {{"ItemID", 300001}, {"ObjectType", 3}},
                                  {{"ItemID", 400001}, {"ObjectType", 11}},
                                  {{"ItemID", 5001}, {"ObjectType", 21}}});
        // Stages 3 and 4 share group 7, but stage 3's row alone names weapons. 5001 is its second
        // weapon, so a drop of it concerns IsWeapon2 and not IsWeapon1.
        LoadRows<ClientStageDropWeaponData>(
            {{{"StageID", 3}, {"GroupID", 7}, {"Weapon1", 5009}, {"Weapon2", 5001}}, {{"StageID", 4}, {"GroupID", 7}}});
        UserManager::Player = std::make_shared<PlayerData>(PlayerData{"p", 1000, 5, 40, 0, false});
        UserManager::Units.push_back(std::make_shared<UnitData>(UnitData{11, 1, 3, 10, 0, 0, 0}));
        UserManager::Units.push_back(std::make_shared<UnitData>(UnitData{12, 2, 3, 10, 0, 0, 0}));
        for (int stage : {3, 4}) {
            auto quest = std::make_shared<MainQuestData>();
            quest->StageID = stage;
            quest->IsOpen = true;
            UserManager::MainQuest.push_back(quest);
        }
    }
    void TearDown() override {
        UserManager::Reset();
        UnloadAllMasterTables();
    }
    static MainQuestEndRes Drop(int itemID, std::int64_t sn, int count) {
        MainQuestEndRes res;
        res.IsItemDrop = true;
        res.DropItemID = itemID;
        res.DropItemSN = sn;
        res.DropItemCount = count;
        return res;
    }
};

TEST_F(ResultWriteBack, UnitsAreReplacedBySerialAndItemDropsOfTheStackableKindsAreAdded) {
    MainQuestEndRes res;
    // Serial 12 is the second held unit, so index 0 must keep level 3 while index 1 becomes the
    // answer's own object.
    res.Units.push_back(std::make_shared<UnitData>(UnitData{12, 2, 5, 300, 0, 0, 0}));
    ResultPopup1::WriteUnits(res);
    EXPECT_EQ(UserManager::Units[0]->Level, 3);
    EXPECT_EQ(UserManager::Units[1], res.Units[0]);

    struct Case {
        int itemID;
        bool stored;
    };
    // Object types 1, 3 and 11 are stored in Items with the drop's count; the coin id, type 2,
    // adds no item.
    for (const Case c : {Case{100001, true}, Case{300001, true}, Case{400001, true}, Case{210001, false}}) {
        // Cleared so that the size checked below belongs to this case alone.
        UserManager::Items.clear();
        ResultPopup1::WriteDrop(Drop(c.itemID, 900, 2), 3);
        ASSERT_EQ(UserManager::Items.size(), c.stored ? 1u : 0u) << c.itemID;
        if (c.stored) {
            EXPECT_EQ(UserManager::Items[0]->Count, 2) << c.itemID;
        }
    }
}

TEST_F(ResultWriteBack, AWeaponDropIsAppendedOrRenamedAndFlagsEveryHeldStageOfItsGroup) {
    ResultPopup1::WriteDrop(Drop(5001, 77, 1), 3);
    ASSERT_EQ(UserManager::Weapons.size(), 1u);
    EXPECT_EQ(UserManager::Weapons[0]->WeaponSN, 77);
    EXPECT_EQ(UserManager::Weapons[0]->Level, 1);
    EXPECT_EQ(UserManager::Weapons[0]->Reinforce, 0);
    // The drop was on stage 3, yet stage 4 is flagged too, as a member of the same group.
    for (int stage : {3, 4}) EXPECT_TRUE(UserManager::MainQuestFind(stage)->IsWeapon2) << stage;
    EXPECT_FALSE(UserManager::MainQuestFind(3)->IsWeapon1);

    // Changing the id under the same serial shows that the serial is what is matched: 77 is found
    // again, its id goes back to 5001 and the list stays at one entry.
    UserManager::Weapons[0]->WeaponID = 1;
    ResultPopup1::WriteDrop(Drop(5001, 77, 1), 3);
    ASSERT_EQ(UserManager::Weapons.size(), 1u);
    EXPECT_EQ(UserManager::Weapons[0]->WeaponID, 5001);

    // A stage without a weapon-drop row still stores the weapon.
    ResultPopup1::WriteDrop(Drop(5001, 78, 1), 9);
    EXPECT_EQ(UserManager::Weapons.size(), 2u);
}

TEST_F(ResultWriteBack, ProgressCoinsRankAndTheFirstClearItemFollowTheAnswer) {
    struct Case {
        bool firstClear;
        std::int64_t firstSN;
        bool levelUp;
        int playerExp;
        std::size_t items;
        int level, exp;
    };
    // The first case adds the item, being a first clear with a serial. The second has serial 0 and
    // the third is no first clear, so neither adds one. Exp 0 without a level-up leaves the held
    // 40, 60 is stored at the same level, and the level-up takes level 6 and exp 7 from the
    // answer.
    for (const Case c :
         {Case{true, 5, false, 0, 1, 5, 40}, Case{true, 0, false, 60, 0, 5, 60}, Case{false, 5, true, 7, 0, 6, 7}}) {
        // Puts back 1000 coins, level 5, 40 exp and an empty item list for each case.
        SetUp();
        MainQuestEndRes res;
        res.MoneyCount = 120;
        res.AddMoney = 30;
        res.AddRareMoney = 500;
        res.FirstItemSN = c.firstSN;
        res.FirstItemID = 100001;
        res.FirstItemCount = 1;
        res.IsQuestOpen = true;
        res.QuestData = std::make_shared<MainQuestData>(MainQuestData{5, true, false, 0});
        res.CurrentQuestData = std::make_shared<MainQuestData>(MainQuestData{3, true, true, 0});
        res.IsPlayerLevelUp = c.levelUp;
        res.PlayerLevel = 6;
        res.PlayerExp = c.playerExp;
        // The answer's record takes the place of the held one, so this pointer keeps the old
        // record within reach. The old one is marked clear on a first clear alone, while the later
        // lookup finds the answer's record, which is clear in all three cases.
        const auto held = UserManager::MainQuestFind(3);
        ResultPopup1::WriteProgress(res, c.firstClear, held);
        ResultPopup1::WriteRank(res);
        EXPECT_EQ(UserManager::Items.size(), c.items);
        EXPECT_EQ(held->IsClear, c.firstClear);
        // 1000 + 120 + 30; the 500 of AddRareMoney stay out.
        EXPECT_EQ(UserManager::Player->Coin, 1150) << "rare coins are shown, not added";
        EXPECT_TRUE(UserManager::MainQuestFind(3)->IsClear);
        // Stage 5 was not held before, so its record must have been added from QuestData.
        EXPECT_TRUE(UserManager::MainQuestFind(5));
        EXPECT_EQ(UserManager::Player->Level, c.level);
        EXPECT_EQ(UserManager::Player->Exp, c.exp);
    }
}

TEST_F(ResultWriteBack, TheDropCycleSkipsSpentRowsTakesOneWeaponAndEndsWithTheExtraRow) {
    LoadRows<ClientStageDropItemData>(
        {{{"StageID", 3}, {"No", 1}, {"ItemID", 100001}},
         {{"StageID", 3}, {"No", 3}, {"ItemID", 300001}, {"DropLimit", 2}},
         {{"StageID", 3}, {"No", 4}, {"IsWeapon", true}, {"WeaponNo", 1}, {"ItemID", 5001}},
         {{"StageID", 3}, {"No", 5}, {"IsWeapon", true}, {"WeaponNo", 2}, {"ItemID", 5002}}});
    const auto ids = [](const std::vector<ClientStageDropItemData::Data>& rows) {
        std::vector<int> out;
        for (const auto& row : rows) out.push_back(row.ItemID);
        return out;
    };
    MainQuestData held;
    held.Drop3 = 2;
    // Drop3 has reached row 3's limit of 2, so 300001 is left out. Of the two weapons just the
    // first, 5001, is taken. With 0 as the third argument the list ends with 210001 and not with
    // the given 400001.
    EXPECT_EQ(ids(ResultPopup1::DropCycle(3, held, 0, 400001)), (std::vector<int>{100001, 5001, 210001}));
    held.Drop3 = 1;
    held.IsWeapon1 = true;
    // One drop below the limit brings 300001 back, IsWeapon1 moves the choice on to 5002, and a
    // third argument of 50 ends the list with 400001.
    EXPECT_EQ(ids(ResultPopup1::DropCycle(3, held, 50, 400001)), (std::vector<int>{100001, 300001, 5002, 400001}));
    // Stage 8 has no rows, so the extra row alone is left and the cycle is still not empty.
    EXPECT_EQ(ids(ResultPopup1::DropCycle(8, held, 0, 0)), (std::vector<int>{210001}));
}

TEST_F(ResultWriteBack, EveryDropCounterFromOneToTenLimitsItsRow) {
    // Counters 1 and 10 are the ends of the held record's ten; a row numbered 11 has none and stays.
    LoadRows<ClientStageDropItemData>({{{"StageID", 3}, {"No", 1}, {"ItemID", 100001}, {"DropLimit", 1}},
                                       {{"StageID", 3}, {"No", 10}, {"ItemID", 100010}, {"DropLimit", 1}},
                                       {{"StageID", 3}, {"No", 11}, {"ItemID", 100011}, {"DropLimit", 1}}});
    const auto ids = [](const std::vector<ClientStageDropItemData::Data>& rows) {
        std::vector<int> out;
        for (const auto& row : rows) out.push_back(row.ItemID);
        return out;
    };
    MainQuestData held;
    // The counters are at 0, below the limit of 1, so no row counts as spent yet.
    EXPECT_EQ(ids(ResultPopup1::DropCycle(3, held, 0, 0)), (std::vector<int>{100001, 100010, 100011, 210001}));
    held.Drop1 = 1;
    held.Drop10 = 1;
    EXPECT_EQ(ids(ResultPopup1::DropCycle(3, held, 0, 0)), (std::vector<int>{100011, 210001}));
}

}  // namespace
