/*
 * Checks the unit and weapon catalogs: their order, sort button, filter, detail texts, growth
 * buttons and effects. The fixtures read the serial numbers from the icons in their order on the
 * page and compare them with an expected list. An icon keeps the values it was built with, while
 * the detail reads the stored record, and several tests turn on that difference. Fixtures that
 * need other player data change it in BeforeOpen, ahead of the build that reads it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "data/player/WeaponData.h"
#include "party/HenseiCatalogUnitIcon.h"
#include "party/HenseiCatalogWeaponIcon.h"
#include "party/UnitCatalogFilterPopUp.h"
#include "platform/base/Error.h"
#include "platform/nav/PopupManager.h"
#include "tests/party/PartyScreen.h"

namespace {

using SNs = std::vector<std::int64_t>;

class UnitCatalog : public PartyScreen {
  protected:
    // Reads the order of the children without asking whether they are active, so icons hidden by
    // the filter are listed too. Children without the icon component are skipped.
    SNs Catalog() const {
        SNs sns;
        const auto content = hensei->_UnitCatalogContent;
        for (int i = 0; i < content->ChildCount(); ++i)
            if (auto icon = content->GetChild(i)->GetGameObject()->GetComponent<HenseiCatalogUnitIcon>())
                sns.push_back(icon->_Unit->UnitSN);
        return sns;
    }
    SNs Shown() const { return ShownOf(hensei->unitIconDic, hensei->_UnitCatalogContent); }
    // Puts a changed copy of a held unit in its place, as the server's answers do.
    std::shared_ptr<UnitData> Store(std::int64_t sn, int level, int exp, int awakening, int limit = 0) {
        // Changing the held record in place would also change what the existing icons point to. A
        // copy leaves them with the old values, which the sort and icon tests depend on.
        auto unit = std::make_shared<UnitData>(*UserManager::GetUnit(sn));
        unit->Level = level;
        unit->Exp = exp;
        unit->Awakening = awakening;
        unit->Limit = limit;
        UserManager::UpdateUnit(unit);
        return unit;
    }
};

TEST_F(UnitCatalog, TheStartBuildsTheRarityOrderShowsTheFirstUnitAndCountsTheTickets) {
    EXPECT_EQ(Catalog(), (SNs{11, 14, 15, 12, 13}));
    EXPECT_EQ(Shown(), (SNs{11, 14, 15, 12, 13}));
    EXPECT_EQ(party::SpriteName(hensei->CatalogUnitSortImage), "Sort_Rarity_On");
    // Compares pointers: the detail holds the stored record itself, not an equal copy.
    EXPECT_EQ(hensei->CatalogUnitData, UserManager::GetUnit(11));
    EXPECT_EQ(hensei->CatalogUnitNameText->GetText(), "リオ");
    EXPECT_EQ(hensei->CatalogUnitExpText->GetText(), "1000");  // level 10 ends at 1000; the sample holds 0
    EXPECT_EQ(party::SpriteName(hensei->CatalogUnitImage), "Standing_101");
    EXPECT_EQ(hensei->RTicket->GetText(), "2");
    EXPECT_EQ(hensei->SRTicket->GetText(), "1");
    EXPECT_EQ(hensei->SSRTicket->GetText(), "0");
    EXPECT_EQ(UserManager::UnitCatalogFilter, UnitCatalogFilterData::All());
}

TEST_F(UnitCatalog, TheSortButtonTogglesTheOrderByTheLevelEachIconWasBuiltWith) {
    Store(13, 60, 5900, 0);  // stored after the build: its icon still reads level 5
    hensei->CatalogUnitSort(hensei->CatalogUnitSortImage);
    // Level order runs from high to low. Unit 13 stays last, since its icon still holds level 5
    // and the sort does not look at the stored 60.
    EXPECT_EQ(Catalog(), (SNs{14, 15, 12, 11, 13}));
    EXPECT_EQ(UserManager::HenseiUnitCatalogSort, 2);
    EXPECT_EQ(party::SpriteName(hensei->CatalogUnitSortImage), "Sort_Level_On");
    hensei->CatalogUnitSort(hensei->CatalogUnitSortImage);
    EXPECT_EQ(Catalog(), (SNs{11, 14, 15, 12, 13}));
    EXPECT_EQ(UserManager::HenseiUnitCatalogSort, 1);
    // A rebuild reads the stored record.
    hensei->CatalogUnitSort(hensei->CatalogUnitSortImage);
    Await(hensei->UnitCatalog());
    // The third press chose level order again. The rebuilt icon of unit 13 reads 60, so the unit
    // moves from last to first.
    EXPECT_EQ(Catalog(), (SNs{13, 14, 15, 12, 11}));
}

TEST_F(UnitCatalog, AnAddedUnitStandsLastAndARegisteredSerialNumberFails) {
    hensei->CatalogUnitSort(hensei->CatalogUnitSortImage);
    auto gained = std::make_shared<UnitData>(UnitData{16, 201, 50, 0, 0, 0, 0});
    UserManager::Units.push_back(gained);
    Await(hensei->UnitCatalogAdd(gained));
    // Level 50 is above the 5 of unit 13, yet the new unit stands behind it: adding appends and
    // does not sort.
    EXPECT_EQ(Catalog(), (SNs{14, 15, 12, 11, 13, 16}));
    EXPECT_THROW(Await(hensei->UnitCatalogAdd(gained)), plat::ArgumentError);
    // The refused add must not leave a second icon behind.
    EXPECT_EQ(Catalog().size(), 6u);
}

TEST_F(UnitCatalog, AnIconShowsTheStoredRecordOfItsUnit) {
    Await(ui->UnitCatalog());
    Store(12, 42, 4150, 0);
    ASSERT_TRUE(hensei->unitIconDic.find(12)->second->_Button->Click());
    Frame(5);
    EXPECT_EQ(hensei->CatalogUnitLevelText->GetText(), "42");
    // Level 42 ends at 4200 experience, so 4150 leaves 50.
    EXPECT_EQ(hensei->CatalogUnitExpText->GetText(), "50");
    EXPECT_EQ(hensei->CatalogUnitData->Level, 42);
    // The click refreshes the detail, not the icon, which still shows the level it was built with.
    EXPECT_EQ(hensei->unitIconDic.find(12)->second->LevelText->GetText(), "20");
}

// The state given to unit 12, followed by whether the level button and the awakening button should
// accept a press.
struct ButtonCase {
    int level, exp, awakening, limit;
    bool levelButton, awakeButton;
};

// A unit is full when it stands at its cap with the last point before the next level. With two
// awakenings the cap is 50: 4999 turns the level button off, 4998 leaves it on. With one awakening
// the cap is 45, and a limit of 5 lifts it to 50, so 45 with 4499 can level again. The awakening
// button goes off at ten and is still on at nine.
TEST_F(UnitCatalog, TheLevelAndAwakeningButtonsFollowTheCapAndTheLastAwakening) {
    // Unit 12 is of rarity 5: a cap of 40 + 5 per awakening + the limit.
    for (const auto& c : {ButtonCase{50, 4999, 2, 0, false, true}, ButtonCase{50, 4998, 2, 0, true, true},
                          ButtonCase{45, 4499, 1, 0, false, true}, ButtonCase{45, 4499, 1, 5, true, true},
                          ButtonCase{60, 5999, 10, 0, true, false}, ButtonCase{55, 5499, 9, 0, true, true}}) {
        Await(hensei->UnitCatalogSet(Store(12, c.level, c.exp, c.awakening, c.limit)));
        EXPECT_EQ(hensei->CatalogUnitLevelButton->Interactable(), c.levelButton) << c.level << "/" << c.exp;
        EXPECT_EQ(hensei->CatalogUnitAwakeButton->Interactable(), c.awakeButton) << c.awakening;
        // This text shows the levels gained by awakening, five for each one, without the base cap
        // or the limit.
        EXPECT_EQ(hensei->CatalogUnitAwakeningNumText->GetText(), std::to_string(5 * c.awakening));
    }
}

TEST_F(UnitCatalog, TheStatusTextsFollowTheBreakThroughType) {
    // Unit 12 (speed type, 1.5 s): one awakening divides by 1 + 0.2.
    Await(hensei->UnitCatalogSet(Store(12, 1, 0, 1)));
    // 1.5 / 1.2 = 1.25.
    EXPECT_EQ(hensei->CatalogUnitSpeedText->GetText(), "1.25");
    EXPECT_EQ(hensei->CatalogUnitAttackText->GetText(), "88");  // 80 x 1.1
    // Hp grows by the same tenth as attack: 900 x 1.1 = 990.
    EXPECT_EQ(hensei->CatalogUnitHpText->GetText(), "990");
    Await(hensei->UnitCatalogSet(Store(12, 1, 0, 0)));
    // Back at no awakening the base values return, so nothing adds up from one display to the
    // next. The interval is shown as "1.5" here, without the second decimal that the awakening
    // popup writes.
    EXPECT_EQ(hensei->CatalogUnitSpeedText->GetText(), "1.5");
    EXPECT_EQ(hensei->CatalogUnitAttackText->GetText(), "80");
    EXPECT_EQ(hensei->CatalogUnitRecoverText->GetText(), "20%/5秒");
    // Unit 14 (heal type, 0.4): two awakenings take the count-2 row's 0.4.
    Await(hensei->UnitCatalogSet(Store(14, 1, 0, 2)));
    // 0.4 x (1 + 0.4) = 0.56, shown as a percentage. The interval below stays at its base of 1.8,
    // because the heal type raises recovery instead.
    EXPECT_EQ(hensei->CatalogUnitRecoverText->GetText(), "56%/5秒");
    EXPECT_EQ(hensei->CatalogUnitSpeedText->GetText(), "1.8");
    EXPECT_EQ(hensei->CatalogUnitSkillNameText->GetText(), "一閃");
}

TEST_F(UnitCatalog, TheFilterHidesExactlyTheKelvoIconsUntilTheNextRebuild) {
    Await(ui->UnitCatalog());
    ASSERT_TRUE(hensei->CatalogUnitFilterButton->Click());
    Frame(3);
    auto filter = plat::FindObjectOfType<UnitCatalogFilterPopUp>();
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->KelvoToggle->IsOn());
    // While it is up, the button opens no second one.
    ASSERT_TRUE(hensei->CatalogUnitFilterButton->Click());
    Frame(3);
    // The second press must not leave a popup in the queue either, or it would appear once the
    // first one closes.
    EXPECT_EQ(plat::PopupManager::WaitingCount(), 0);
    filter->KelvoToggle->SetIsOn(false);
    ASSERT_TRUE(filter->OK->Click());
    Frame(2);
    // Unit 11 is the one hidden; the others keep their order.
    EXPECT_EQ(Shown(), (SNs{14, 15, 12, 13}));
    EXPECT_FALSE(UserManager::UnitCatalogFilter.IsKelvo);
    EXPECT_TRUE(UserManager::UnitCatalogFilter.IsQuimbel);
    EXPECT_FALSE(plat::FindObjectOfType<UnitCatalogFilterPopUp>());
    Await(ui->Hensei());
    Await(ui->UnitCatalog());
    // The result of this wait is not checked here; if the fifth icon does not return, the
    // comparison below fails and prints the list.
    RunUntil([&] { return Shown().size() == 5; });
    EXPECT_EQ(Shown(), (SNs{11, 14, 15, 12, 13}));
}

TEST_F(UnitCatalog, TheGrowthEffectsHangAtTheirPlaces) {
    ASSERT_TRUE(hensei->levelUp && hensei->enhancement && hensei->awakening && hensei->maxLevelUp);
    // The level-up effect hangs under the unit's picture, while the awakening effect hangs under
    // the catalog page itself, so their local positions have different origins.
    EXPECT_EQ(hensei->levelUpGo->GetTransform()->Parent(), hensei->CatalogUnitImage->GetTransform());
    EXPECT_EQ(hensei->levelUpGo->GetTransform()->LocalScale(), (plat::Vector3{100, 100, 1}));
    EXPECT_EQ(hensei->enhancementGo->GetTransform()->LocalPosition(), (plat::Vector3{85, -205, 0}));
    EXPECT_EQ(hensei->awakening->GetTransform()->Parent(), hensei->_UnitCatalog->GetTransform());
    EXPECT_EQ(hensei->awakening->GetTransform()->LocalPosition(), (plat::Vector3{0, 1.5f, 1}));
    EXPECT_EQ(hensei->maxLevelUp->GetTransform()->LocalScale(), (plat::Vector3{125, 125, 125}));
}

class WeaponCatalog : public PartyScreen {
  protected:
    SNs Catalog() const {
        SNs sns;
        const auto content = hensei->_WeaponCatalogContent;
        for (int i = 0; i < content->ChildCount(); ++i)
            if (auto icon = content->GetChild(i)->GetGameObject()->GetComponent<HenseiCatalogWeaponIcon>())
                sns.push_back(icon->_Weapon->WeaponSN);
        return sns;
    }
    // Returns an empty reference when no icon has the serial number. The tests use the result
    // without checking it, so they must name a held weapon.
    plat::Ref<HenseiCatalogWeaponIcon> Icon(std::int64_t sn) const {
        for (const auto& icon : hensei->weaponCatalogList)
            if (icon->_Weapon->WeaponSN == sn) return icon;
        return {};
    }
};

TEST_F(WeaponCatalog, ModeOneIsAscendingAndTheButtonSavesModeTwoDescending) {
    EXPECT_EQ(Catalog(), (SNs{22, 21, 24, 23}));
    EXPECT_EQ(party::SpriteName(hensei->CatalogWeaponSortImage), "Sort_Rarity_On_1");
    hensei->CatalogWeaponSort(hensei->CatalogWeaponSortImage);
    EXPECT_EQ(UserManager::HenseiWeaponCatalogSort, 2);
    EXPECT_EQ(party::SpriteName(hensei->CatalogWeaponSortImage), "Sort_Rarity_On_2");
    // Mode two is the exact reverse of mode one for these four weapons.
    EXPECT_EQ(Catalog(), (SNs{23, 24, 21, 22}));
}

// A saved mode the button never writes (an old or edited device value).
class WeaponCatalogSavedOddly : public WeaponCatalog {
  protected:
    // Saved before the screen opens, because the first build already reads the mode.
    void BeforeOpen() override { UserManager::SaveCatalogWeaponSort(3); }
};

TEST_F(WeaponCatalogSavedOddly, AnyModeButOneBuildsAsModeTwoWithItsPicture) {
    EXPECT_EQ(party::SpriteName(hensei->CatalogWeaponSortImage), "Sort_Rarity_On_2");
    EXPECT_EQ(Catalog(), (SNs{23, 24, 21, 22}));
    hensei->CatalogWeaponSort(hensei->CatalogWeaponSortImage);
    // From 3 the button goes to 1, just as it does from 2, so one press brings the setting back to
    // a regular value.
    EXPECT_EQ(UserManager::HenseiWeaponCatalogSort, 1);
    EXPECT_EQ(party::SpriteName(hensei->CatalogWeaponSortImage), "Sort_Rarity_On_1");
    EXPECT_EQ(Catalog(), (SNs{22, 21, 24, 23}));
}

TEST_F(WeaponCatalog, IconsShowStarsAndTheFamilyMarkAndTheDetailShowsTheReinforceValue) {
    EXPECT_FALSE(Icon(23)->Star_Ga->ActiveSelf());
    EXPECT_EQ(party::SpriteName(Icon(22)->Star_Sp), "rare_star02");
    EXPECT_EQ(party::SpriteName(Icon(22)->EquipableIcon), "Button_MusicSkill_Tavisko");
    EXPECT_EQ(party::SpriteName(Icon(21)->EquipableIcon), "WeaponIcon_All");
    // Changed in place after the icons were built. The level text of the detail shows this
    // reinforce value, so 7 proves that the click read the current record.
    UserManager::GetWeapon(24)->Reinforce = 7;
    Await(ui->UnitCatalog());
    ASSERT_TRUE(Icon(24)->_Button->Click());
    Frame(5);
    EXPECT_EQ(hensei->CatalogWeaponData, UserManager::GetWeapon(24));
    EXPECT_EQ(hensei->CatalogWeaponLevelText->GetText(), "7");
    EXPECT_EQ(hensei->CatalogWeaponAttackText->GetText(), "0");
    EXPECT_EQ(hensei->CatalogWeaponDescText->GetText(), "攻撃間隔が短くなる");
    EXPECT_EQ(party::SpriteName(hensei->CatalogWeaponRarerityImage), "Rarity_SR");
}

class EmptyWeaponCatalog : public WeaponCatalog {
    void BeforeOpen() override {
        UserManager::Weapons.clear();
        // The party slots are emptied as well. A slot that still named a weapon would bring in the
        // case of a weapon not held, which has its own fixture below.
        for (const auto& party : UserManager::Parties) party->Weapon1 = party->Weapon2 = party->Weapon3 = 0;
    }
};

TEST_F(EmptyWeaponCatalog, NoWeaponDisablesTheFiveDetailPartsAndShowsNoDetail) {
    EXPECT_FALSE(hensei->CatalogWeaponData);
    // The two images and three texts make up the five parts. The level text is not among them and
    // stays enabled.
    for (const auto& part : {hensei->CatalogWeaponRarerityImage, hensei->CatalogWeaponImage})
        EXPECT_FALSE(part->Enabled());
    for (const auto& part :
         {hensei->CatalogWeaponNameText, hensei->CatalogWeaponAbilityText, hensei->CatalogWeaponDescText})
        EXPECT_FALSE(part->Enabled());
    EXPECT_TRUE(hensei->CatalogWeaponLevelText->Enabled());
    EXPECT_EQ(party::SpriteName(hensei->CatalogWeaponSortImage), "Sort_Rarity_On_1");
}

class UnheldWeaponSlots : public WeaponCatalog {
    // The parties keep their weapon numbers here, so slot 1 still names weapon 21 although no
    // weapon is held.
    void BeforeOpen() override { UserManager::Weapons.clear(); }
};

TEST_F(UnheldWeaponSlots, APartySlotNamingAWeaponNotHeldShowsEmptyAndTheScreenStillBuilds) {
    EXPECT_TRUE(Logged("HenseiParty: weapon 21 of slot 1 is not held"));
    EXPECT_FALSE(View(0)->Weapons[0].Image->GetGameObject()->ActiveSelf());
    // The growth effect exists, which shows that the start went on past the missing weapon.
    EXPECT_TRUE(hensei->levelUp);
}

}  // namespace
