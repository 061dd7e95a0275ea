/*
 * Tests the unit picker of the inn page: what it lists and in which order, and what follows from a
 * pick, a removal, a refused pick or a slot that may not open. A test shapes the player's data and
 * scripts the server's answers first, then opens the inn, presses a slot button and clicks a cell.
 * The result is read from the requests the server recorded, from UserManager and from the cells on
 * screen, which have to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inn/HouseUnitIcon.h"
#include "tests/inn/InnScreenFixture.h"

namespace {

class InnPicker : public InnScreen {
  protected:
    // The cells of the picker in the order shown, as unit numbers (the layout's first cell left out).
    std::vector<std::int64_t> Order() const {
        std::vector<std::int64_t> sns;
        auto content = house->UnitListContent->GetTransform();
        for (int i = 1; i < content->ChildCount(); ++i) {
            auto cell = content->GetChild(i)->GetGameObject();
            // A hidden unit keeps its cell as an inactive child, so without this skip a slotted
            // unit would still count in the order.
            if (!cell->ActiveSelf()) continue;
            if (auto icon = cell->GetComponent<HouseUnitIcon>()) sns.push_back(icon->_Unit->UnitSN);
        }
        return sns;
    }
    plat::Ref<HouseUnitIcon> Cell(std::int64_t sn) { return house->unitHouseDic[sn]; }
    void OpenSlot(const plat::Ref<plat::Button>& slot) {
        Press(slot);
        // A failed ASSERT leaves this helper alone; the calling test runs on with the picker
        // closed.
        ASSERT_TRUE(house->IsOpen);
    }
    void ClosePicker() {
        house->Close();
        Settle();
    }
    static std::vector<std::shared_ptr<TrainingUnitUpReq>> Placements(const GameTestServer& s) {
        return s.RequestsOf<TrainingUnitUpReq>();
    }
};

TEST_F(InnPicker, HidesSlottedUnitsMarksPartyMembersAndOrdersByRarityThenID) {
    Slots s;
    s.residents = {2, 0, 0, 0};
    // Has to be scripted before OpenInn, which asks for the settlement: it puts unit 2 in slot 1
    // instead of the empty slots from SetUp.
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s));
    OpenInn();
    OpenSlot(house->ResidentButton1);
    // Rarity 7: 106, 103; 5: 105, (102 slotted); 3: 104, 101.
    EXPECT_EQ(Order(), (std::vector<std::int64_t>{6, 3, 5, 4, 1}));
    EXPECT_FALSE(house->unitDic[2]->ActiveSelf());
    EXPECT_TRUE(Cell(6)->Organization->ActiveSelf());
    EXPECT_FALSE(Cell(5)->Organization->ActiveSelf());
    // Drops the requests made while the page opened, so that the check below sees those of the
    // click alone.
    Sent();
    ASSERT_TRUE(Cell(6)->_Button->Click());
    Settle();
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(house->IsOpen);
}

TEST_F(InnPicker, TheOrderSwitchesToLevelAndIsKeptOnTheDevice) {
    // Units is indexed from 0: units 1 and 4 get levels 30 and 20 and lead the level order. The
    // other four tie at level 10 and fall back to rarity, then id: 6, 3, 5, 2.
    UserManager::Units[0]->Level = 30;
    UserManager::Units[3]->Level = 20;
    OpenInn();
    OpenSlot(house->ResidentButton1);
    house->HouseUnitSort(house->SortImage);
    EXPECT_EQ(Order(), (std::vector<std::int64_t>{1, 4, 6, 3, 5, 2}));
    EXPECT_EQ(SpriteOf(house->SortImage), "Sort_Level_On");
    ClosePicker();
    // A new process reads the order back from the device.
    UserManager::Reset();
    UserManager::SetUp();
    EXPECT_EQ(UserManager::HouseUnitSort, 2);
    // The new process signs in again: the player's snapshot comes back.
    PlayerState();
    EXPECT_EQ(UserManager::HouseUnitSort, 2);
    // Player() makes the units anew at level 10, so the two raised levels have to be set again
    // before the order is compared.
    Player();
    UserManager::Units[0]->Level = 30;
    UserManager::Units[3]->Level = 20;
    OpenSlot(house->ResidentButton1);
    EXPECT_EQ(SpriteOf(house->SortImage), "Sort_Level_On");
    // The cells are made anew behind the layout's own first cell.
    EXPECT_EQ(house->UnitListContent->GetTransform()->GetChild(0)->GetGameObject()->Name(), "Remove");
    // The "Remove" cell and six unit cells; more would mean that cells of the first opening were
    // left behind.
    EXPECT_EQ(house->UnitListContent->GetTransform()->ChildCount(), 7);
    EXPECT_EQ(Order(), (std::vector<std::int64_t>{1, 4, 6, 3, 5, 2}));
    house->HouseUnitSort(house->SortImage);
    EXPECT_EQ(Order(), (std::vector<std::int64_t>{6, 3, 5, 2, 4, 1}));
    EXPECT_EQ(SpriteOf(house->SortImage), "Sort_Rarity_On");
}

TEST_F(InnPicker, APickGoesToTheServerWithTheSlotCountedFromOneAndReplacesTheOccupant) {
    // Unit 1 holds the slot and carries the training mark on its party cell, while unit 3's cell
    // starts unmarked. The pick has to move the mark from one to the other.
    UserManager::Training[0]->UnitSN = 1;
    auto old = PartyCell(1);
    old->IsTraining = true;
    old->Organization->SetActive(true);
    auto picked = PartyCell(3);
    OpenInn();
    TrainingUnitUpRes res;
    // Level 11 differs from the held level 10, so the level checks below pass only if the server's
    // copy of the unit was taken over.
    res.Unit = Unit(3, 11, 5);
    server.On<TrainingUnitUpReq>().Reply(0, res);
    OpenSlot(house->ResidentButton1);
    // Empties the record of played clips, so that the voice found later belongs to the pick.
    Played();
    ASSERT_TRUE(Cell(3)->_Button->Click());
    Settle();
    const auto sent = Placements(server);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(std::vector<std::int64_t>({sent[0]->Type, sent[0]->SlotNo, sent[0]->UnitSN}),
              (std::vector<std::int64_t>{1, 1, 3}));
    const auto clips = Played();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SystemVoice_030"), clips.end());
    EXPECT_EQ(UserManager::Training[0]->UnitSN, 3);
    EXPECT_EQ(UserManager::GetUnit(3)->Level, 11);
    EXPECT_FALSE(old->IsTraining);
    EXPECT_FALSE(old->Organization->ActiveSelf());
    EXPECT_TRUE(Marked(picked));
    EXPECT_FALSE(house->IsOpen);
    // Unit 1 is free again and returns to the list; unit 3 now stands in the slot and is hidden.
    EXPECT_TRUE(house->unitDic[1]->ActiveSelf());
    EXPECT_FALSE(house->unitDic[3]->ActiveSelf());
    EXPECT_EQ(TextOf(house->TrainingSlot[0]->Level), "11");
}

TEST_F(InnPicker, APickTheServerDidNotTakePutsThePreviousUnitBackAndClosesThePicker) {
    UserManager::Training[0]->UnitSN = 1;
    auto old = PartyCell(1);
    old->IsTraining = true;
    old->Organization->SetActive(true);
    auto picked = PartyCell(3);
    OpenInn();
    // A non-zero code without a body: the client has to restore unit 1 from what it knew before
    // the pick.
    server.On<TrainingUnitUpReq>().Reply(99);
    OpenSlot(house->ResidentButton1);
    ASSERT_TRUE(Cell(3)->_Button->Click());
    Settle();
    EXPECT_EQ(UserManager::Training[0]->UnitSN, 1);
    EXPECT_TRUE(Marked(old));
    EXPECT_FALSE(picked->IsTraining);
    EXPECT_FALSE(picked->Organization->ActiveSelf());
    EXPECT_FALSE(house->IsOpen);
    EXPECT_EQ(TextOf(house->TrainingSlot[0]->Level), "10");
}

TEST_F(InnPicker, ARemovalSendsUnitZeroAndEmptiesTheSlot) {
    UserManager::Training[0]->UnitSN = 1;
    auto old = PartyCell(1);
    old->IsTraining = true;
    OpenInn();
    server.On<TrainingUnitUpReq>().Reply(0, TrainingUnitUpRes{});
    OpenSlot(house->ResidentButton1);
    // "Remove" is the layout's own first cell, the one Order() leaves out.
    Press(house->UnitListContent, "Remove");
    const auto sent = Placements(server);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->SlotNo, 1);
    EXPECT_EQ(sent[0]->UnitSN, 0);
    EXPECT_EQ(UserManager::Training[0]->UnitSN, 0);
    EXPECT_FALSE(old->IsTraining);
    EXPECT_FALSE(house->IsOpen);
}

TEST_F(InnPicker, TheGaugeIsEmptyWithTheAlertAtTheCapAndExpOverNextExpBelowIt) {
    UserManager::Units[0]->Level = 50;
    // Unit 2 is one level below the cap: 100 exp over the table's NextExp of 400 fills 0.25 of its
    // gauge. Unit 1 at level 50 shows an empty gauge and the alert instead.
    UserManager::Units[1]->Level = 49;
    UserManager::Units[1]->Exp = 100;
    Slots s;
    s.residents = {1, 2, 0, 0};
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s));
    OpenInn();
    EXPECT_FLOAT_EQ(house->TrainingSlot[0]->ExpSlide->FillAmount(), 0);
    EXPECT_TRUE(house->TrainingSlot[0]->Alert->ActiveSelf());
    EXPECT_FLOAT_EQ(house->TrainingSlot[1]->ExpSlide->FillAmount(), 0.25f);
    EXPECT_FALSE(house->TrainingSlot[1]->Alert->ActiveSelf());
    // Settlement() opens the four resident slots, so the third is open but empty, while the rent
    // slots stay closed because rentOpen is false.
    EXPECT_EQ(SpriteOf(house->TrainingSlot[2]->UnitFrame), "MyHouse_Icon_NoneSelect");
    EXPECT_EQ(SpriteOf(house->TrainingRentSlot[0]->UnitFrame), "MyHouse_Icon_Rock");
}

TEST_F(InnPicker, ALockedSlotOrARentSlotWithoutRentOpensNothing) {
    // The slot itself is marked open, but the inn record from SetUp has no running rent, and that
    // alone has to keep the picker shut.
    UserManager::TrainingRent[0]->IsOpen = true;
    OpenInn();
    for (const auto& slot : {house->ResidentButton2, house->RentButton1}) {
        // Both buttons do take the click, so the refusal comes from what the click runs and not
        // from a disabled button.
        ASSERT_TRUE(slot->Click());
        Settle();
        EXPECT_FALSE(house->IsOpen) << slot->GetGameObject()->Name();
    }
}

}  // namespace
