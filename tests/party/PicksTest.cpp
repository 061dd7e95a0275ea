/*
 * Follows a pick on the unit and weapon pages from the tap to the party update sent to the server.
 * The tests choose a slot, tap a cell, let the frames run, and then compare the request, the
 * player's parties, the view and the list. CurrentSelectSlot decides what a tap does: with 0 a
 * unit tap only fills the detail panel, and with a slot number it may change the party. Weapons
 * take one step more, because the choice waits for the change button. Further tests cover the
 * detail figures, the filters, the failure of an update and the saved sort orders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PartyData.h"
#include "data/player/TrainingData.h"
#include "data/player/UserManager.h"
#include "net/PartyUnitRecords.h"
#include "tests/party/PartyScreen.h"
#include "tests/support/shell/ShellJournal.h"

namespace {

using SNs = std::vector<std::int64_t>;

// Slot numbers given to these helpers count from 1, while the Slots, Units and Weapons arrays that
// the tests read count from 0.
class Picks : public PartyScreen {
  protected:
    // Opens the unit page for slot no of the current party, as a tap on the party view does.
    void OpenUnitPage(int no) {
        Await(ui->PartyUnit(no));
        // An ASSERT in a helper leaves only the helper. The test goes on after a failed opening,
        // so the first failure reported is the one to read.
        ASSERT_EQ(ui->Controller->ActiveNodeName(), "Party_Unit");
    }
    void OpenWeaponPage(int no) {
        Await(ui->PartyWeapon(no));
        ASSERT_EQ(ui->Controller->ActiveNodeName(), "Party_Weapon");
    }
    // Taps a cell's button and lets the pick run to its end.
    void TapUnit(std::int64_t sn) {
        // The tap goes through the cell's real button, so the unit must have a cell in the list.
        // The frames afterwards give the redraw and the server call time to finish.
        ASSERT_TRUE(UnitCell(sn)->_Button->Click());
        Frame(30);
    }
    void TapWeapon(std::int64_t sn) {
        ASSERT_TRUE(WeaponCell(sn)->_Button->Click());
        Frame(30);
    }
    plat::Ref<HenseiUnitList> units() const { return hensei->HenseiUnitList; }
    plat::Ref<HenseiWeaponList> weapons() const { return hensei->HenseiWeaponList; }
    // There must have been at least one update, because back() on an empty list is undefined. The
    // tests check SentParties first for that reason.
    std::shared_ptr<PartyUpReq> LastRequest() const { return server.RequestsOf<PartyUpReq>().back(); }

    // How many party updates had arrived when each journal entry was noted.
    static inline std::vector<std::size_t> sentAtNote;
    // These two are static because the journal hook captures nothing and has to reach them without
    // a fixture object.
    static inline const GameTestServer* watched = nullptr;
    void WatchSends() {
        // Being static, the counts outlive a test, so they are emptied before the hook is set.
        sentAtNote.clear();
        watched = &server;
        ShellJournal::BeforeNote = [] { sentAtNote.push_back(watched->RequestsOf<PartyUpReq>().size()); };
    }
    void TearDown() override {
        // The hook reads this fixture's server through a pointer. It is removed before the base
        // class tears down, so that a late journal entry cannot reach a server that is going away.
        ShellJournal::BeforeNote = nullptr;
        PartyScreen::TearDown();
    }
};

TEST_F(Picks, AUnitOfAnotherPartyGoesIntoTheSelectedSlotAndOnlyTheCurrentPartyIsSentAfterTheDeckRedraw) {
    WaitingQuestPopup();
    // Watching starts before the page opens, so that a redraw can be placed before or after the
    // update by the number of requests at that moment.
    WatchSends();
    OpenUnitPage(2);
    TapUnit(14);
    // One inner list stands for one request and holds the serial numbers of the parties in it.
    // Here a single request carries party 101 alone.
    ASSERT_EQ(SentParties(), (std::vector<SNs>{{101}}));
    EXPECT_EQ(LastRequest()->Parties[0]->Unit2, 14);
    EXPECT_EQ(UserManager::Parties[1]->Unit1, 14);  // it stays in party 1 too
    // Both slot writes redrew the waiting popup's deck before the update went out.
    EXPECT_EQ(ShellJournal::Take(), (std::vector<std::string>{"QuestPopup.DeckChange(0)", "QuestPopup.DeckChange(0)"}));
    // The last count is the one at Take.
    EXPECT_EQ(sentAtNote, (std::vector<std::size_t>{0, 0, 1}));
    // Unit 12 has left the party and is offered again, while 14 has taken its place and is hidden.
    // The selection then returns to slot 0 and unit 0, which mean none.
    EXPECT_TRUE(UnitCell(12)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(UnitCell(14)->GetGameObject()->ActiveSelf());
    EXPECT_EQ(View(0)->Units[1].NameText->GetText(), "ソラ");
    for (const auto& slot : units()->Slots) EXPECT_FALSE(slot.Toggle->IsOn());
    EXPECT_EQ(units()->CurrentSelectSlot, 0);
    EXPECT_EQ(units()->CurrentSelectUnitSN, 0);
}

TEST_F(Picks, WithoutASlotATapOnlyFillsTheDetail) {
    ui->Controller->GoToNode("Party_Unit");
    // Slot 0 opens the list with no slot chosen, so the tap below has nowhere to put the unit.
    Await(units()->View(0, false));
    TapUnit(14);
    EXPECT_TRUE(SentParties().empty());
    EXPECT_EQ(units()->NameText->GetText(), "ソラ");
    EXPECT_EQ(units()->LevelText->GetText(), "30");
    EXPECT_EQ(UserManager::Parties[0]->Unit2, 12);
}

TEST_F(Picks, TheDetailTakesTheAwakeningRatesTimesTheAwakeningCount) {
    // Unit 14: base attack 90, hp 800, interval 1.8 s, heal 0.4; its heal row: hp 0.01 and 0.1 a step.
    UserManager::GetUnit(14)->Level = 1;
    UserManager::GetUnit(14)->Awakening = 2;
    Await(units()->UnitDetail(14));
    EXPECT_EQ(units()->HpText->GetText(), "816");
    EXPECT_EQ(units()->AttackText->GetText(), "90");
    EXPECT_EQ(units()->HealText->GetText(), "48%/5秒");
    EXPECT_EQ(units()->SpeedText->GetText(), "1.8");
    EXPECT_EQ(units()->BTText->GetText(), "2");
    EXPECT_EQ(units()->SkillNameText->GetText(), "一閃");
    EXPECT_EQ(party::SpriteName(units()->UnitImage), "Standing_104");
    // Unit 12's speed row: 0.05 a step, shown with two decimals.
    UserManager::GetUnit(12)->Awakening = 2;
    Await(units()->UnitDetail(12));
    EXPECT_EQ(units()->SpeedText->GetText(), "1.36");
}

TEST_F(Picks, AnAttackBreakThroughAddsItsSpecializationRateToTheAttackRate) {
    // Unit 11: base attack 100, hp 1000, heal 0.3; growth 0.05 and 0.02 a level; its attack row: 0.02 and
    // 0.03 a step. Level 2: floor(1.05 x 100) = 104 in single precision (1.05 is 1.0499999), hp 1020;
    // two steps: floor((0.05 x 2 + 1) x 104) = 114.
    UserManager::GetUnit(11)->Level = 2;
    UserManager::GetUnit(11)->Awakening = 2;
    Await(units()->UnitDetail(11));
    // The figure is cut to a whole number after growth and again after the awakening. Without the
    // first cut 104.99999 x 1.1 would show as 115.
    EXPECT_EQ(units()->AttackText->GetText(), "114");
    EXPECT_EQ(units()->HpText->GetText(), "1020");
    EXPECT_EQ(units()->HealText->GetText(), "30%/5秒");
}

TEST_F(Picks, TheSlotFilterListsTheOtherHeldUnitsOfTheSlotElement) {
    OpenUnitPage(2);
    // Slot 2 holds unit 12 of element 2, so the list keeps the units of that element and leaves
    // out 12 itself, which is already in the slot.
    EXPECT_EQ(ShownUnits(), (SNs{14, 15}));
    EXPECT_TRUE(units()->Slots[1].Toggle->IsOn());
    EXPECT_EQ(units()->CurrentSelectUnitSN, 12);
    EXPECT_EQ(units()->HealText->GetText(), "20%/5秒");
}

TEST_F(Picks, TheSlotFilterAlsoHidesTheOtherMembersOfTheParty) {
    UserManager::ChangePartySlot(1);  // 14, 12, 13: two of element 2
    // Changing the slot in the player's data does not by itself settle which party the screen
    // works on, so both are moved to party 1 before the page opens.
    hensei->PartyChange(1);
    OpenUnitPage(2);
    // Unit 14 has the right element but already sits in slot 1 of this party, which leaves 15.
    EXPECT_EQ(ShownUnits(), (SNs{15}));
    TapUnit(15);
    EXPECT_EQ(UserManager::Parties[1]->Unit2, 15);
    EXPECT_EQ(UserManager::Parties[1]->Unit1, 14);
}

TEST_F(Picks, AUnitInTrainingIsListedWithItsMarkerButNeverPicked) {
    // The training entry is added before the list is built, because the marker is checked on the
    // cells that this build produces.
    UserManager::Training.push_back(std::make_shared<TrainingData>(TrainingData{1, 15, {}, true, 0}));
    Await(hensei->UnitList());
    EXPECT_TRUE(UnitCell(15)->Organization->ActiveSelf());
    EXPECT_FALSE(UnitCell(14)->Organization->ActiveSelf());
    OpenUnitPage(2);
    TapUnit(15);
    EXPECT_TRUE(SentParties().empty());
    EXPECT_EQ(UserManager::Parties[0]->Unit2, 12);
    EXPECT_EQ(units()->LevelText->GetText(), "20");  // still slot 2's unit
    // The same tap is repeated with the slot cleared. A unit in training may still be looked at,
    // which the level 30 in the detail shows.
    units()->CurrentSelectSlot = 0;
    TapUnit(15);
    EXPECT_EQ(units()->LevelText->GetText(), "30");
}

TEST_F(Picks, AFailedUpdateIsSentAgainWithTheNextPick) {
    // The failure is set up for the first pick only; the accepting reply is registered again
    // before the second.
    server.On<PartyUpReq>().Reply(99);
    OpenUnitPage(2);
    TapUnit(14);
    server.On<PartyUpReq>().Reply(0, PartyUpRes{});
    Await(units()->View(2, true));
    // Unit 12 is listed and 14 is not, so the player's party already holds 14 although the server
    // refused the update.
    EXPECT_EQ(ShownUnits(), (SNs{15, 12}));
    TapUnit(15);
    // The update of the failed pick goes out again with the next one.
    EXPECT_EQ(SentParties(), (std::vector<SNs>{{101}, {101, 101}}));
    // The first of the two entries already carries 15, so a repeated update sends the party as it
    // now stands and not the refused choice.
    EXPECT_EQ(LastRequest()->Parties[0]->Unit2, 15);
}

TEST_F(Picks, TheTutorialPickSendsThreePartiesHoldingPartyZerosUnits) {
    // The tutorial pick takes no slot argument. It uses the slot chosen here, and the unit
    // therefore lands in the second place of all three parties.
    Await(units()->View(2, true));
    Await(hensei->TutorialHenseiUnitSelect(14));
    ASSERT_EQ(SentParties(), (std::vector<SNs>{{101, 102, 103}}));
    for (int i : {1, 2}) {
        EXPECT_EQ(UserManager::Parties[i]->Unit1, 11);
        EXPECT_EQ(UserManager::Parties[i]->Unit2, 14);
        EXPECT_EQ(UserManager::Parties[i]->Unit3, 13);
    }
    // Units are copied but weapons are not: this party has weapon 22 in its first slot, where
    // party 0 has 21.
    EXPECT_EQ(UserManager::Parties[2]->Weapon1, 22);
    EXPECT_EQ(View(2)->Units[1].NameText->GetText(), "ソラ");
    EXPECT_EQ(units()->CurrentSelectSlot, 0);
}

TEST_F(Picks, AWeaponGoesInWithSlotCellAndChangeButton) {
    OpenWeaponPage(2);
    // The page opens with slot 2 chosen and nothing highlighted; no weapon picked yet.
    EXPECT_FALSE(weapons()->WeaponChange->Interactable());
    ASSERT_TRUE(Tap(weapons()->Slots[1].Tap));
    Frame(10);
    EXPECT_FALSE(weapons()->WeaponChange->Interactable());
    EXPECT_TRUE(Logged("TG 0"));
    TapWeapon(24);
    EXPECT_TRUE(Logged("Save 24"));
    ASSERT_TRUE(weapons()->WeaponChange->Interactable());
    ASSERT_TRUE(weapons()->WeaponChange->Click());
    Frame(30);
    ASSERT_EQ(SentParties(), (std::vector<SNs>{{101}}));
    EXPECT_EQ(LastRequest()->Parties[0]->Weapon2, 24);
    EXPECT_EQ(party::SpriteName(View(0)->Weapons[1].FrameImage), "WeaponEquip_SR");
    EXPECT_EQ(View(0)->Units[1].StatusSpeed2Text->GetText(), "(0.3秒)");
    EXPECT_FALSE(weapons()->WeaponChange->Interactable());
    EXPECT_EQ(weapons()->CurrentSelectSlot, 0);
    // The remembered weapon is cleared along with the slot, so a further press has nothing left to
    // equip.
    EXPECT_EQ(hensei->_weaponSN, 0);
    EXPECT_TRUE(Logged("End0"));
}

TEST_F(Picks, WithoutASlotAPickedWeaponLeavesTheButtonOff) {
    ui->Controller->GoToNode("Party_Weapon");
    Await(weapons()->View(0, false));
    TapWeapon(24);
    EXPECT_FALSE(weapons()->WeaponChange->Interactable());
    // The change is also called directly, past the disabled button, to show that the method itself
    // sends nothing without a slot.
    Await(hensei->HenseiWeaponChange(hensei->_weaponSN));
    EXPECT_TRUE(SentParties().empty());
}

TEST_F(Picks, SwappingOutTheEquippedBossWeaponLogsOnceAndGoesOn) {
    OpenWeaponPage(3);
    ASSERT_TRUE(Tap(weapons()->Slots[2].Tap));
    Frame(10);
    // Tapping a filled slot selects the weapon in it. This is 23, which has no cell in the list.
    EXPECT_EQ(weapons()->CurrentSelectWeaponSN, 23);
    TapWeapon(24);
    ASSERT_TRUE(weapons()->WeaponChange->Click());
    Frame(30);
    // Giving the old weapon back to the list finds no cell for it. That may cost one log line but
    // must not stop the change, so the request is checked next.
    EXPECT_EQ(LoggedCount("no list cell for the weapon 23"), 1);
    ASSERT_EQ(SentParties(), (std::vector<SNs>{{101}}));
    EXPECT_EQ(LastRequest()->Parties[0]->Weapon3, 24);
}

TEST_F(Picks, RemovingSlotThreeEmptiesItResetsThePreviewAndSendsTheParty) {
    OpenWeaponPage(3);
    ASSERT_TRUE(Tap(weapons()->Slots[2].Tap));
    Frame(10);
    Await(hensei->RemoveWeapon());
    // The boss weapon has no cell to give back: one line, and the removal goes on.
    EXPECT_EQ(LoggedCount("no list cell for the weapon 23"), 1);
    const auto& view = View(0)->Weapons[2];
    EXPECT_EQ(party::SpriteName(view.FrameImage), "Icon_WeaponNone");
    EXPECT_FALSE(view.Image->GetGameObject()->ActiveSelf());
    const auto& unit = View(0)->Units[2];
    // The bonuses came from the removed weapon, so all four texts have to return to zero together
    // with the pictures.
    EXPECT_EQ(unit.StatusPower2Text->GetText(), "(+0)");
    EXPECT_EQ(unit.StatusHp2Text->GetText(), "(+0)");
    EXPECT_EQ(unit.StatusHeal2Text->GetText(), "(+0)");
    EXPECT_EQ(unit.StatusSpeed2Text->GetText(), "(0秒)");
    EXPECT_EQ(party::SpriteName(weapons()->Slots[2].Frame), "Icon_WeaponNone");
    ASSERT_EQ(SentParties(), (std::vector<SNs>{{101}}));
    // Serial number 0 in the request means that the slot is empty.
    EXPECT_EQ(LastRequest()->Parties[0]->Weapon3, 0);
    EXPECT_EQ(weapons()->CurrentSelectSlot, 0);
}

TEST_F(Picks, RemovingFromAnEmptySlotOrWithoutASlotDoesNothing) {
    // Slot 2 of the first party has no weapon, so the first call has a slot but nothing to remove,
    // and the second has no slot at all.
    OpenWeaponPage(2);
    Await(hensei->RemoveWeapon());
    weapons()->CurrentSelectSlot = 0;
    Await(hensei->RemoveWeapon());
    EXPECT_TRUE(SentParties().empty());
}

TEST_F(Picks, TheCurrentPartysWeaponsAreGreyedAndAnotherPartysAreNot) {
    OpenWeaponPage(1);
    ASSERT_TRUE(Tap(weapons()->Slots[0].Tap));
    Frame(10);
    // Grey alone would not stop a tap, so the button is checked as well. Weapon 22 is in another
    // party and stays available.
    EXPECT_TRUE(WeaponCell(21)->IconOff->Enabled());
    EXPECT_FALSE(WeaponCell(21)->_Button->Interactable());
    EXPECT_FALSE(WeaponCell(22)->IconOff->Enabled());
    EXPECT_TRUE(WeaponCell(22)->_Button->Interactable());
}

TEST_F(Picks, TheUnitSortTogglesLevelAndRarityOrderAndSavesIt) {
    hensei->HenseiUnitSort(hensei->HenseiSortImage);
    // Units 14 and 15 at level 30 come before 12 at level 20. The second press returns to rarity,
    // which puts the SSR unit 11 first.
    EXPECT_EQ(UnitOrder(), (SNs{14, 15, 12, 11, 13}));
    EXPECT_EQ(party::SpriteName(hensei->HenseiSortImage), "Sort_Level_On");
    EXPECT_EQ(UserManager::HenseiUnitSort, 2);
    hensei->HenseiUnitSort(hensei->HenseiSortImage);
    EXPECT_EQ(UnitOrder(), (SNs{11, 14, 15, 12, 13}));
    EXPECT_EQ(party::SpriteName(hensei->HenseiSortImage), "Sort_Rarity_On");
    // The player's state is dropped and set up again, so the sort mode is read as it would be at
    // the next start. Mode 1 is the rarity order and 2 the level order.
    UserManager::Reset();
    UserManager::SetUp();
    EXPECT_EQ(UserManager::HenseiUnitSort, 1);
}

TEST_F(Picks, TheWeaponSortTogglesDescendingAndAscendingRarityAndStar) {
    hensei->HenseiWeapontSort(hensei->HenseiWeaponSortImage);
    // Both presses sort by the same keys and only the direction changes, so the second list is the
    // first one reversed. Weapon 23 is absent because it has no cell.
    EXPECT_EQ(WeaponOrder(), (SNs{24, 21, 22}));
    EXPECT_EQ(party::SpriteName(hensei->HenseiWeaponSortImage), "Sort_Rarity_On_2");
    hensei->HenseiWeapontSort(hensei->HenseiWeaponSortImage);
    EXPECT_EQ(WeaponOrder(), (SNs{22, 21, 24}));
    EXPECT_EQ(party::SpriteName(hensei->HenseiWeaponSortImage), "Sort_Rarity_On_1");
    UserManager::Reset();
    UserManager::SetUp();
    EXPECT_EQ(UserManager::HenseiWeaponSort, 1);
}

}  // namespace
