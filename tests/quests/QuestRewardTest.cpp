/*
 * Checks the reward preview that QuestReward::Main builds from a stage row, the player's record of
 * that stage and the drop, level rate, buff and skill tree tables. A test replaces the tables it
 * cares about, fills a MainQuestData, and compares the resulting icons or texts with expected
 * values. The QuestScreen base supplies neutral defaults, so a chance shows as written in its drop
 * row until a test sets a rate or a buff, or the total passes 10000.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "data/player/HouseBuffData.h"
#include "quests/QuestReward.h"
#include "tests/quests/QuestScreen.h"
#include "tests/support/TestLog.h"

namespace {

using Icon = QuestReward::Icon;

}  // namespace

// Stands outside the unnamed namespace because GoogleTest finds PrintTo by argument-dependent
// lookup in the namespace of QuestReward. Inside it the overload would be missed, and a failed
// comparison would not show the icons field by field.
void PrintTo(const QuestReward::Icon& icon, std::ostream* os) {
    *os << "{" << icon.ItemID << ", " << icon.Rate << ", " << icon.Count << ", " << icon.Remain << ", "
        << (icon.IsFirstClear ? "first" : "-") << "}";
}

namespace {

class QuestRewardTest : public QuestScreen {
  protected:
    // Works on a copy of the loaded row, so the overrides leave the table untouched and the level
    // stays the table's 20. With itemID 0 no first-clear icon appears even on an uncleared stage.
    // A weapon icon shows weaponLimit as its Count.
    ClientMainQuestData::Data Row(int stage, int exp = 0, int money = 0, int itemID = 0, int weaponLimit = 3) const {
        ClientMainQuestData::Data row = ClientMainQuestData::Instance()->Find(stage);
        row.Exp = exp;
        row.Money = money;
        row.ItemID = itemID;
        row.WeaponLimit = weaponLimit;
        return row;
    }
    // For a weapon row, item is the weapon's ID and limit does not reach the icon, whose Count and
    // Remain come from the WeaponLimit of the stage row and of the player's record.
    static J Drop(int stage, int no, int rate, int item, int limit = 5, bool weapon = false) {
        return J{{"StageID", stage},   {"No", no},       {"Rate", rate},
                 {"IsWeapon", weapon}, {"ItemID", item}, {"DropLimit", limit}};
    }
    // The record is passed in directly, so it need not be in UserManager::MainQuest. A reference
    // cannot stand for a missing record, so the null case calls Main itself.
    static QuestReward Preview(const ClientMainQuestData::Data& row, const MainQuestData& progress) {
        return QuestReward::Main(row, &progress);
    }
};

// The item rate is applied before the total is tested. 6000 + 4000 is exactly 10000 and stays as
// it is, while 6001 + 4000 is 10001 and shrinks to 6000 and 3999.
TEST_F(QuestRewardTest, TheChancesAreScaledDownOnlyWhenTheirFlooredTotalPassesTenThousand) {
    const struct {
        int itemRate;
        int first, second;
        std::vector<int> shown;
    } cases[] = {
        // The worked example: 6600 and 5500 make 12100.
        {10, 6000, 5000, {5454, 4545}},
        {0, 6000, 4000, {6000, 4000}},
        {0,
         6001,
         4000,
         {static_cast<int>(std::floor(10000.0f / 10001.0f * 6001.0f)),
          static_cast<int>(std::floor(10000.0f / 10001.0f * 4000.0f))}},
    };
    for (const auto& c : cases) {
        LevelRates(c.itemRate);
        // Both rows name the same item, and the preview still has to give two icons instead of
        // merging them.
        LoadRows<ClientStageDropItemData>({Drop(1, 1, c.first, 100001), Drop(1, 2, c.second, 100001)});
        MainQuestData progress;
        progress.StageID = 1;
        progress.IsClear = true;
        const auto preview = Preview(Row(1), progress);
        std::vector<int> shown;
        for (const auto& icon : preview.Icons) shown.push_back(icon.Rate);
        EXPECT_EQ(shown, c.shown) << c.first << " + " << c.second << " at " << c.itemRate << "%";
    }
}

// DropBonus follows the item rate and puts a plus sign even before zero, while Bonus has no plus.
// AllyLevel 20 equals the highest of the party's levels 10, 20 and 5.
TEST_F(QuestRewardTest, TheLevelGapTextsShowTheirSignAndTheHostBuffMultipliesOnlyItsOwnKind) {
    LevelRates(-5, 0, 0, 0);
    MainQuestData progress;
    progress.StageID = 1;
    progress.IsClear = true;
    auto preview = Preview(Row(1, 123, 50), progress);
    EXPECT_EQ(preview.DropBonus, "-5%");
    EXPECT_EQ(preview.Bonus, "ボーナス 0%");
    EXPECT_EQ(preview.RecommendationLevel, "20");
    EXPECT_EQ(preview.AllyLevel, "20");
    EXPECT_EQ(preview.ClearExp, "123");

    // With 10% on both, 50 coins become 55. The buff multiplies the floored value and the product
    // is not floored again, so 184.5 and 82.5 keep their fraction.
    LevelRates(0, 0, 10, 10);
    const struct {
        int category;
        int remain;
        std::string exp, money;
    } cases[] = {
        {1, 1, "184.5", "55"},  // experience: 1.5 x 123
        {3, 1, "123", "82.5"},  // coins: 1.5 x floor(50 x 1.1)
        {1, 0, "123", "55"},    // no uses left: no buff
        {2, 1, "123", "55"},    // weapon drops: neither
    };
    for (const auto& c : cases) {
        LoadRows<ClientPlayerBuffData>({J{{"PlayerBuffID", 7}, {"Category", c.category}, {"Value1", 1.5}}});
        UserManager::HouseBuff = std::make_shared<HouseBuffData>();
        // Must equal the PlayerBuffID of the row loaded above, which is where the category and the
        // factor come from.
        UserManager::HouseBuff->BuffID = 7;
        UserManager::HouseBuff->RemainCount = c.remain;
        // 112 x 1.1 floors to 123.
        preview = Preview(Row(1, 112, 50), progress);
        EXPECT_EQ(preview.DropBonus, "+0%");
        EXPECT_EQ(preview.Bonus, "ボーナス 10%");
        EXPECT_EQ(preview.ClearExp, c.exp) << "kind " << c.category << ", " << c.remain << " left";
        EXPECT_EQ(preview.ClearMoney, c.money) << "kind " << c.category << ", " << c.remain << " left";
    }
}

// A chance of 500 with a weapon rate of 10 becomes 550, and the buff doubles that to 1100.
// Doubling the bonus part alone would give 600.
TEST_F(QuestRewardTest, AWeaponBuffMultipliesTheWholeWeaponChance) {
    LoadRows<ClientPlayerBuffData>({J{{"PlayerBuffID", 7}, {"Category", 2}, {"Value1", 2.0}}});
    UserManager::HouseBuff = std::make_shared<HouseBuffData>();
    UserManager::HouseBuff->BuffID = 7;
    UserManager::HouseBuff->RemainCount = 1;
    LevelRates(0, 10);
    LoadRows<ClientStageDropItemData>({Drop(1, 1, 1000, 100001), Drop(1, 2, 500, 301, 1, true)});
    LoadRows<ClientStageDropWeaponData>({J{{"StageID", 1}, {"Weapon1", 301}}});
    MainQuestData progress;
    progress.StageID = 1;
    progress.IsClear = true;
    // Shown as Remain 2, next to the Count of 3 from Row's default.
    progress.WeaponLimit = 2;
    EXPECT_EQ(Preview(Row(1), progress).Icons,
              (std::vector<Icon>{{100001, 1000, 5, 5, false}, {301, 1100, 3, 2, false}}));
}

// The ticket's sum is 1305.5, floored to 1305. Doubling 100.5 without truncating it first would
// give 1306.5 and show 1306.
TEST_F(QuestRewardTest, ATicketBuffMultipliesOnlyTheTruncatedSkillTreePartOfAGachaTicketChance) {
    LoadRows<ClientPlayerBuffData>({J{{"PlayerBuffID", 7}, {"Category", 4}, {"Value1", 2.0}}});
    UserManager::HouseBuff = std::make_shared<HouseBuffData>();
    UserManager::HouseBuff->BuffID = 7;
    UserManager::HouseBuff->RemainCount = 1;
    SkillRate(3, 10);
    LevelRates(10);
    // 1005 + 100.5 + 2 x trunc(100.5); the plain item gets no ticket part.
    LoadRows<ClientStageDropItemData>({Drop(1, 1, 1005, 200001), Drop(1, 2, 1005, 100001)});
    MainQuestData progress;
    progress.StageID = 1;
    progress.IsClear = true;
    EXPECT_EQ(Preview(Row(1), progress).Icons,
              (std::vector<Icon>{{200001, 1305, 5, 5, false}, {100001, 1105, 5, 5, false}}));
}

// A DropLimit of 0 means that nothing can drop, not that drops are unlimited.
TEST_F(QuestRewardTest, ADropWithoutALimitIsNeverListed) {
    LoadRows<ClientStageDropItemData>({Drop(1, 1, 5000, 100001, 0), Drop(1, 2, 3000, 100001, 1)});
    MainQuestData progress;
    progress.StageID = 1;
    progress.IsClear = true;
    EXPECT_EQ(Preview(Row(1), progress).Icons, (std::vector<Icon>{{100001, 3000, 1, 1, false}}));
}

// The order is part of the check: first-clear reward, items, then the weapon. Weapon 303 has a
// drop row but no slot names it, so it stays out.
TEST_F(QuestRewardTest, TheIconRowListsTheFirstClearRewardTheOpenDropsAndTheNextWeaponDue) {
    LoadRows<ClientStageDropItemData>({Drop(1, 1, 2000, 100001, 2), Drop(1, 2, 1000, 200001, 3),
                                       Drop(1, 3, 800, 303, 1, true), Drop(1, 4, 700, 304, 1, true)});
    // Slots 1 and 2 obtained, slot 3 empty: slot 4's weapon is due.
    LoadRows<ClientStageDropWeaponData>({J{{"StageID", 1}, {"Weapon1", 301}, {"Weapon2", 302}, {"Weapon4", 304}}});
    MainQuestData progress;
    progress.StageID = 1;
    progress.IsWeapon1 = progress.IsWeapon2 = true;
    progress.WeaponLimit = 1;
    progress.Drop1 = 2;  // at its limit: not listed
    // One of three is taken, so Remain is 3 - 1 = 2 while Count stays 3.
    progress.Drop2 = 1;
    EXPECT_EQ(Preview(Row(1, 0, 0, 200001, 3), progress).Icons,
              (std::vector<Icon>{{200001, 10000, 0, 0, true}, {200001, 1000, 3, 2, false}, {304, 700, 3, 1, false}}));

    // Without weapons left none is listed; once cleared the first-clear reward goes.
    progress.WeaponLimit = 0;
    progress.IsClear = true;
    EXPECT_EQ(Preview(Row(1, 0, 0, 200001, 3), progress).Icons, (std::vector<Icon>{{200001, 1000, 3, 2, false}}));

    // No drop rows: only the first-clear reward, weapons left or not.
    progress.IsClear = false;
    progress.WeaponLimit = 1;
    LoadRows<ClientStageDropItemData>({});
    EXPECT_EQ(Preview(Row(1, 0, 0, 200001, 3), progress).Icons, (std::vector<Icon>{{200001, 10000, 0, 0, true}}));
}

// Item 999999 has a drop row but no row in ClientItemData. EXPECT_THROW names the type, so an
// exception of an unrelated type fails the test too.
TEST_F(QuestRewardTest, MissingRecordsAndRowsRaiseTheirOwnError) {
    MainQuestData progress;
    progress.StageID = 1;
    EXPECT_THROW(QuestReward::Main(Row(1), nullptr), QuestReward::Error);
    LoadRows<ClientStageDropItemData>({Drop(1, 1, 2000, 999999)});
    EXPECT_THROW(Preview(Row(1), progress), QuestReward::Error);
}

// Slot 1 is not obtained, so 301 is due. Its absence neither throws, as an unknown item does, nor
// moves the choice on to 302.
TEST_F(QuestRewardTest, ADueWeaponThatTheStageDoesNotDropIsLoggedAndThePreviewListsTheRest) {
    // A group's weapon row names every weapon of the group; this stage drops only the second one.
    LoadRows<ClientStageDropItemData>({Drop(1, 1, 5000, 100001), Drop(1, 3, 800, 302, 1, true)});
    LoadRows<ClientStageDropWeaponData>({J{{"StageID", 1}, {"Weapon1", 301}, {"Weapon2", 302}}});
    MainQuestData progress;
    progress.StageID = 1;
    progress.WeaponLimit = 1;
    // Has to exist before Preview runs, because the warning is written during that call.
    plat::testing::TestLog log;
    EXPECT_EQ(Preview(Row(1), progress).Icons, (std::vector<Icon>{{100001, 5000, 5, 5, false}}));
    EXPECT_TRUE(log.Contains(plat::log::Level::Warning, "weapon 301 of stage 1 has no drop row"));
}

}  // namespace
