/*
 * Checks what the organization screen builds at its start and how it reacts afterwards: the order
 * of the unit and weapon lists, the party dropdown and views, the list tabs, the rank bonus texts
 * and the voice button. Player data that the start should meet is changed in BeforeOpen, since the
 * lists and views are built as the screen opens. Later steps call the manager directly or change a
 * control, then compare the cells, the log or the saved settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/master/ClientPlayerExpData.h"
#include "data/player/PlayerData.h"
#include "data/player/UnitData.h"
#include "data/player/UserManager.h"
#include "party/PartyContent.h"
#include "platform/assets/Content.h"
#include "platform/audio/AudioLog.h"
#include "tests/party/PartyScreen.h"
#include "tests/support/shell/ShellJournal.h"

namespace {

using SNs = std::vector<std::int64_t>;

class HenseiManagerStart : public PartyScreen {};

TEST_F(HenseiManagerStart, InitListsUnitsInRarityOrderWithCopiesInRegistrationOrder) {
    EXPECT_EQ(UnitOrder(), (SNs{11, 14, 15, 12, 13}));
    EXPECT_EQ(party::SpriteName(hensei->HenseiSortImage), "Sort_Rarity_On");
    // Party 0's members are hidden; 14 and 15 stay.
    EXPECT_EQ(ShownUnits(), (SNs{14, 15}));
}

// Weapon 23 is held by the player but gets no cell and no entry in the dictionary at the start.
TEST_F(HenseiManagerStart, InitLeavesTheBossWeaponOutAndOrdersByRarityAlone) {
    EXPECT_EQ(WeaponOrder(), (SNs{21, 24, 22}));
    EXPECT_FALSE(hensei->weaponDic.contains(23));
    // Weapon 21 is party 0's.
    EXPECT_EQ(ShownWeapons(), (SNs{24, 22}));
}

TEST_F(HenseiManagerStart, DropdownHoldsThePartyNamesAtTheSlotAndOnlyTheCurrentViewShows) {
    ASSERT_EQ(hensei->_DropDown->Options().size(), 3u);
    // The options carry the party names in slot order, so index 1 is the second party.
    EXPECT_EQ(hensei->_DropDown->Options()[1].text, "第2部隊");
    EXPECT_EQ(hensei->_DropDown->Value(), 0);
    EXPECT_EQ(hensei->_DropDown->CaptionText()->GetText(), "第1部隊");
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Neighbour<IHenseiManager>::IsRegistered());
}

// The boss weapon is left out by the start, not by WeaponAdd: a direct call gives it a cell and
// registers it.
TEST_F(HenseiManagerStart, ALaterWeaponAddOfTheBossWeaponStandsLast) {
    Await(hensei->WeaponAdd(UserManager::GetWeapon(23)));
    EXPECT_EQ(WeaponOrder(), (SNs{21, 24, 22, 23}));
    EXPECT_TRUE(hensei->weaponDic.contains(23));
}

TEST_F(HenseiManagerStart, UnitAddPutsANewCellLastUnsortedAndShownAndASecondCallLeavesTheFirstRegistered) {
    auto gained = std::make_shared<UnitData>(UnitData{16, 201, 50, 0, 0, 0, 0});
    UserManager::Units.push_back(gained);
    Await(hensei->UnitAdd(gained));
    Await(hensei->UnitAdd(gained));
    // Both calls make a cell, so 16 appears twice. Level 50 and rarity play no part in where it
    // stands.
    EXPECT_EQ(UnitOrder(), (SNs{11, 14, 15, 12, 13, 16, 16}));
    // Five units were there at the start, so child 5 is the cell from the first call. The
    // dictionary must keep pointing to it after the second.
    const auto first = hensei->_UnitContent->GetChild(5)->GetGameObject()->GetComponent<HenseiUnitIcon>();
    EXPECT_EQ(hensei->unitDic.find(16)->second, first);
    EXPECT_TRUE(first->GetGameObject()->ActiveSelf());
    EXPECT_EQ(first->LevelText->GetText(), "50");
}

TEST_F(HenseiManagerStart, TheListTabsShowOneListAndClearTheOlderPendingPick) {
    auto tabs = hensei->HenseiUnitList->GetGameObject()->GetComponent<HenseiSelectList>();
    ASSERT_TRUE(tabs);
    // Sets up a pending pick by hand: the flag, the serial number and the cell's toggle. Changing
    // the tab has to undo these three together, or a later press could act on a pick the player no
    // longer sees.
    hensei->IsUnitSelect = true;
    hensei->tUnitSN = 14;
    UnitCell(14)->_Toggle->SetIsOn(true);
    tabs->SelectWeapon();
    EXPECT_FALSE(UnitCell(14)->_Toggle->IsOn());
    EXPECT_FALSE(hensei->IsUnitSelect);
    EXPECT_EQ(hensei->tUnitSN, 0);
    EXPECT_TRUE(tabs->WeaponList->ActiveSelf());
    EXPECT_FALSE(tabs->CharacterList->ActiveSelf());
    tabs->SelectCharacter();
    EXPECT_TRUE(tabs->CharacterList->ActiveSelf());
    EXPECT_FALSE(tabs->WeaponList->ActiveSelf());
}

class LevelOrderStart : public PartyScreen {
    // The saved order is set before the opening, so the first build must use it without a press of
    // the sort button.
    void BeforeOpen() override { UserManager::HenseiUnitSort = 2; }
};

TEST_F(LevelOrderStart, ASavedLevelOrderOpensByLevelWithCopiesInRegistrationOrder) {
    EXPECT_EQ(UnitOrder(), (SNs{14, 15, 12, 11, 13}));
    EXPECT_EQ(party::SpriteName(hensei->HenseiSortImage), "Sort_Level_On");
}

class TwiceRegistered : public PartyScreen {
    // Registers the party content once more before the screen opens; a page built twice would show
    // up as a second manager or as extra views.
    void BeforeOpen() override { PartyContent::Register(); }
};

TEST_F(TwiceRegistered, ContentRegisteredTwiceBuildsThePagesOnce) {
    EXPECT_EQ(plat::FindObjectsOfType<HenseiManager>().size(), 1u);
    EXPECT_EQ(hensei->_PartyList.size(), static_cast<std::size_t>(PartyContent::kPartyViews));
    EXPECT_EQ(UnitOrder(), (SNs{11, 14, 15, 12, 13}));
}

class BrokenPlayerStart : public PartyScreen {
    // No held unit has serial number 999, so building this party fails during Init.
    void BeforeOpen() override { UserManager::Parties[1]->Unit2 = 999; }
};

TEST_F(BrokenPlayerStart, AFailingInitIsLoggedAndTheHomeGoesOn) {
    EXPECT_TRUE(home->HasStarted());
    // The failure ends up in the log under the name of the step. The home screen still starts and
    // its blocking panel comes down, so the player is not locked out.
    EXPECT_GE(LoggedCount("HenseiManager.Init: "), 1);
    EXPECT_FALSE(home->Panel->Enabled());
}

class PartySwitch : public PartyScreen {};

TEST_F(PartySwitch, DropdownValueChangeSavesTheSlotShowsTheViewAndTellsTheWaitingPopupOnce) {
    WaitingQuestPopup();
    hensei->_DropDown->SetValue(1);
    Frame(3);
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, true, false}));
    // Party 1 holds 14, 12, 13: 11 and 15 come back.
    EXPECT_EQ(ShownUnits(), (SNs{11, 15}));
    // A single entry in the journal means that the waiting popup was told once about the change of
    // party.
    EXPECT_EQ(ShellJournal::Take(), (std::vector<std::string>{"QuestPopup.HenseiToDeckChange"}));
    // A new process reads the slot back from the device.
    UserManager::Reset();
    UserManager::SetUp();
    EXPECT_EQ(UserManager::PartySelectSlot, 1);
}

// There are views for slots 0 to 2. With 7 the old view is hidden as well, with no fall back to
// another one.
TEST_F(PartySwitch, PartyChangeToASlotWithoutAViewLogsAndShowsNone) {
    hensei->PartyChange(7);
    EXPECT_EQ(ViewsShown(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Logged("HenseiManager: no party view for slot 7"));
}

// A player rank with the two texts expected for it.
struct BonusCase {
    int rank;
    std::string attack;
    std::string hp;
};

TEST_F(PartySwitch, PlayerRankBonusWritesTheRatesAsPercentInGeneralFormat) {
    // The general format drops trailing zeros: rank 1 reads "5%", while rank 2 keeps its decimal
    // in "2.5%".
    for (const auto& c : {BonusCase{1, "5%", "10%"}, BonusCase{2, "2.5%", "5%"}}) {
        UserManager::Player->Level = c.rank;
        hensei->PlayerRankBonus();
        EXPECT_EQ(hensei->RankValue1->GetText(), c.attack) << c.rank;
        EXPECT_EQ(hensei->RankValue2->GetText(), c.hp) << c.rank;
    }
}

// Rates as the shipped ranks hold them: 0.15 x 100 is 15.000001 in single precision, 1.05 x 100 is
// 104.99999; the general format's seven digits give 15 and 105.
TEST_F(PartySwitch, ThePartyPageShowsTheRankBonusInTheGeneralFormat) {
    using J = nlohmann::ordered_json;
    LoadRows<ClientPlayerExpData>({
        J{{"Level", 1}, {"Exp", 0}, {"NextExp", 100}, {"AttackRate", 0.15}, {"HpRate", 1.05}},
        J{{"Level", 2}, {"Exp", 100}, {"NextExp", 300}, {"AttackRate", 0.025}, {"HpRate", 0.1}},
        J{{"Level", 3}, {"Exp", 300}, {"NextExp", 600}, {"AttackRate", 0.333}, {"HpRate", 0.0}},
    });
    for (const auto& c : {BonusCase{1, "15%", "105%"}, BonusCase{2, "2.5%", "10%"}, BonusCase{3, "33.3%", "0%"}}) {
        UserManager::Player->Level = c.rank;
        Await(ui->Party(UIManager::QuestType::None));
        EXPECT_EQ(hensei->RankValue1->GetText(), c.attack) << c.rank;
        EXPECT_EQ(hensei->RankValue2->GetText(), c.hp) << c.rank;
        // Clears the text that the party page wrote. The check after returning can then pass only
        // if the organization page writes the bonus itself.
        hensei->RankValue1->SetText("");
        Await(ui->Hensei());
        EXPECT_EQ(hensei->RankValue1->GetText(), c.attack) << c.rank << " on the organization page";
    }
}

TEST_F(PartySwitch, TheRankHelpPopupOpensUnderTheCanvasAtFullScale) {
    Await(hensei->PlayeRankHelpPopup());
    // The popup is found by the name of an instantiated copy, directly under the home canvas.
    auto popup = home->_CanvasTransform->Find("PlayerRank_Help_Popup(Clone)");
    ASSERT_TRUE(popup);
    EXPECT_FLOAT_EQ(popup->LocalScale().x, 1.0f);
}

class CatalogVoice : public PartyScreen {
  protected:
    // The two clips belong to unit 201, which serial number 11 refers to. Unit 202 gets none, and
    // the test of the missing clip depends on that.
    void BeforeOpen() override {
        plat::assets::Content::Instance().RegisterClip("Sound/Unit201/VoLose", 1.0f);
        plat::assets::Content::Instance().RegisterClip("Sound/Unit201/VoWin", 0.5f);
    }
    // Counts the play records of one clip. Other kinds of audio record are passed over, so a stop
    // does not add to the number.
    int VoicePlays(const std::string& clip) const {
        int n = 0;
        for (const auto& r : plat::AudioLog::Records()) n += r.Kind == plat::AudioAction::Play && r.Clip == clip;
        return n;
    }
};

TEST_F(CatalogVoice, OneVoicePlaysAtATimeAndTheNextPressAfterItsLengthPlaysAgain) {
    hensei->CatalogUnitData = UserManager::GetUnit(11);
    // The queued numbers settle which voices are drawn, so the test can name the clips it expects.
    Rand().PushInt(3).PushInt(2);
    // The task is kept and not awaited, because it lasts until the voice has ended and the second
    // press must come while it runs.
    auto first = hensei->OnVoiceButton();
    Frame(2);
    EXPECT_EQ(VoicePlays("VoLose"), 1);
    EXPECT_EQ(sound->SE[HenseiManager::kVoiceSlot]->Name(), "VoLose");
    // Within the clip's second and the 25 ms, a press plays nothing.
    AdvanceGameMs(1000);
    Await(hensei->OnVoiceButton());
    EXPECT_EQ(VoicePlays("VoWin"), 0);
    Await(first);
    // Once the first task ends, the voice slot is empty again and the next press may play.
    EXPECT_FALSE(sound->SE[HenseiManager::kVoiceSlot]);
    Await(hensei->OnVoiceButton());
    EXPECT_EQ(VoicePlays("VoWin"), 1);
}

TEST_F(CatalogVoice, AMissingClipClearsTheGuard) {
    hensei->CatalogUnitData = UserManager::GetUnit(12);
    Rand().PushInt(0).PushInt(3);
    auto missing = hensei->OnVoiceButton();
    // Waits for completion instead of awaiting the task, since awaiting a faulted task would throw
    // into the test.
    RunUntil([&] { return missing.IsCompleted(); });
    EXPECT_TRUE(missing.IsFaulted());
    // The guard has to be cleared on failure too; left set, it would make later presses play
    // nothing.
    EXPECT_FALSE(hensei->isPlayingVoice);
    EXPECT_TRUE(Logged("AssetBundle Load Error. AssetName : Sound/Unit202/VoAppear"));
}

}  // namespace
