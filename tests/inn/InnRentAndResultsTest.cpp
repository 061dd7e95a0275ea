/*
 * Tests the renting of the inn's extra slots and the popups that report results: training gains,
 * the end of a rent, a level-up and the effects of the inn's level. The rent tests open the
 * release popup from the page and compare its preview, the purchase and the refusals with the
 * player's stones. The result tests script the settlement or the inn record before OpenInn, since
 * opening the page fetches them and raises the result popup. Tests that loop over cases close
 * their popups and leave the page after each one, so that the next pass starts the page afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SimplePopup.h"
#include "inn/HouseEffectPopup.h"
#include "inn/HouseExpResultPopup.h"
#include "inn/HouseRentReleasePopup.h"
#include "platform/base/Color.h"
#include "tests/inn/InnScreenFixture.h"

namespace {

class InnRent : public InnScreen {
  protected:
    // Gives an empty reference when no popup came up, so callers check it before use.
    plat::Ref<HouseRentReleasePopup> OpenRent() {
        OpenInn();
        Press(house->RentButton->GetComponent<plat::Button>());
        return Shown<HouseRentReleasePopup>();
    }
    void CloseAll() {
        // Shown() finds a popup by its type, so one left open could be mistaken for the popup of
        // the next case.
        for (const auto& popup : plat::FindObjectsOfType<PopupBase>()) popup->ClosePopupFast(false);
        Settle();
        LeaveInn();
    }
};

TEST_F(InnRent, ThePreviewSpendsFreeStonesFirstAndAcceptTakesAnExactTotal) {
    struct Case {
        int free, paid;
        std::string freeAfter, paidAfter;
        bool accept;
    };
    // The price is 100. With 30 free and 200 paid, the free stones go to 0 and the other 70 come
    // off the paid ones, leaving 130. With 150 free, the paid stones stay untouched. 40 and 60
    // make exactly 100 and are accepted; 40 and 59 fall one short, which shows as -1 and disables
    // Accept.
    const Case cases[] = {
        {30, 200, "0", "130", true},
        {150, 200, "50", "200", true},
        {40, 60, "0", "0", true},
        {40, 59, "0", "-1", false},
    };
    for (const auto& c : cases) {
        // The stones are set before the popup opens, because its texts are compared without any
        // further refresh.
        UserManager::BonusCash = c.free;
        UserManager::RealCash = c.paid;
        auto popup = OpenRent();
        ASSERT_TRUE(popup) << c.free << "/" << c.paid;
        EXPECT_EQ(TextOf(popup->StoneCount), "100個");
        EXPECT_EQ(TextOf(popup->BonusCashCurrent), std::to_string(c.free));
        EXPECT_EQ(TextOf(popup->BonusCashAfter), c.freeAfter) << c.free << "/" << c.paid;
        EXPECT_EQ(TextOf(popup->RealCashCurrent), std::to_string(c.paid));
        EXPECT_EQ(TextOf(popup->RealCashAfter), c.paidAfter) << c.free << "/" << c.paid;
        EXPECT_EQ(popup->Accept->Interactable(), c.accept) << c.free << "/" << c.paid;
        CloseAll();
    }
}

TEST_F(InnRent, ThePurchaseTakesTheServersStonesAndInnAndTheCompletionClosesBothPopups) {
    UserManager::BonusCash = 30;
    UserManager::RealCash = 200;
    auto popup = OpenRent();
    ASSERT_TRUE(popup);
    HouseRentOpenRes res;
    res.House = std::make_shared<HouseData_1>(HouseData_1{1, true, plat::DateTimeOffset(clock->Now())});
    // Not what the client would work out itself: 100 off 30 free and 200 paid leaves 0 and 130.
    // The totals 120 and 5, shown together as 125, can come only from the answer.
    res.RealCash = 120;
    res.BonusCash = 5;
    server.On<HouseRentOpenReq>().Reply(0, res);
    // Clears the requests of the page's start, so the next call lists just what Accept sent.
    Sent();
    Press(popup->Accept);
    EXPECT_EQ(Sent(), (std::vector<int>{1030}));
    EXPECT_EQ(UserManager::RealCash, 120);
    EXPECT_EQ(UserManager::BonusCash, 5);
    EXPECT_EQ(TextOf(home->Stone), "125");
    EXPECT_TRUE(UserManager::House->IsOpen);
    EXPECT_FALSE(house->RentFilter->ActiveSelf());
    auto complete = Shown<HouseRentCompletePopup>();
    ASSERT_TRUE(complete);
    EXPECT_EQ(TextOf(complete->CurrentStone), "125");
    EXPECT_FALSE(PanelRaised());
    // The release popup is still underneath; closing the completion has to take it away as well.
    Press(complete->ContentRoot, "Close");
    EXPECT_FALSE(Shown<HouseRentCompletePopup>());
    EXPECT_FALSE(Shown<HouseRentReleasePopup>());
}

TEST_F(InnRent, ARunningRentOrAMissingAnswerChangesNothingAndLowersThePanel) {
    UserManager::BonusCash = 300;
    auto popup = OpenRent();
    ASSERT_TRUE(popup);
    // Set after the popup opened, so Accept can still be pressed and the check has to happen on
    // the press, before any request goes out.
    UserManager::House->IsOpen = true;
    Sent();
    Press(popup->Accept);
    EXPECT_TRUE(Log().Contains("すでに開放中"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(PanelRaised());

    // The same popup is used again: the first refusal must leave Accept pressable. This time the
    // request goes out and the server refuses it, so inn and stones stay as they were.
    UserManager::House->IsOpen = false;
    server.On<HouseRentOpenReq>().Reply(-1043);
    Press(popup->Accept);
    EXPECT_FALSE(UserManager::House->IsOpen);
    EXPECT_EQ(UserManager::BonusCash, 300);
    EXPECT_FALSE(PanelRaised());
}

using InnResults = InnScreen;

TEST_F(InnResults, OneRowPerUnitWhoseExpGrewWithTheSlotsIconAndTheGainOrMax) {
    // The held state is the "before" side of the rows. Units 1 to 3 are set to levels 12, 50 and
    // 49; units 1 and 3 keep their 100 exp.
    UserManager::Units[0]->Level = 12;
    UserManager::Units[1]->Level = 50;
    UserManager::Units[1]->Exp = 900;
    UserManager::Units[2]->Level = 49;
    Slots s;
    s.residents = {2, 3, 4, 0};
    s.rents = {1, 0, 0, 0};
    // The slots' own gains differ on purpose from the rows: unit 1 has 20 here but shows +30, unit
    // 3 has 10 but shows +60. The rows take the difference between the held and the answered exp.
    s.residentExp = {10, 10, 0, 0};
    s.rentExp = {20, 0, 0, 0};
    s.rentOpen = true;
    // Answer() scripts an empty settlement too, so it has to come before the fuller one below.
    Answer(1, true, plat::DateTimeOffset::Now());
    server.On<TrainingCheckTime1Req>().Reply(
        0, Settlement(s, {Unit(1, 13, 130), Unit(2, 50, 950), Unit(3, 50, 160), Unit(4, 10, 100), Unit(77, 5, 9)}));
    OpenInn();
    auto popup = Shown<HouseExpResultPopup>();
    ASSERT_TRUE(popup);
    const auto rows = popup->content->GetComponentsInChildren<HouseExpResultUnit>();
    ASSERT_EQ(rows.size(), 3u);
    struct Row {
        std::string icon, before, after, exp;
        plat::Color color;
    };
    // Unit 2 was already at level 50, so its 50 exp reads as a red MAX; unit 3 only now reaches 50
    // and still shows its gain. Unit 4 comes back with its 100 exp unchanged and unit 77 is not
    // held, so neither gets a row.
    const Row expected[] = {
        {"MyHouse_Icon_Rent", "12", "13", "+30", plat::Color::White()},
        {"MyHouse_Icon_Resident", "50", "50", "MAX", plat::Color::Red()},
        {"MyHouse_Icon_Resident", "49", "50", "+60", plat::Color::White()},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(SpriteOf(rows[i]->TypeIcon), expected[i].icon) << i;
        EXPECT_EQ(TextOf(rows[i]->LevelBefore), expected[i].before) << i;
        EXPECT_EQ(TextOf(rows[i]->LevelAfter), expected[i].after) << i;
        EXPECT_EQ(TextOf(rows[i]->Exp), expected[i].exp) << i;
        EXPECT_EQ(rows[i]->Exp->GetColor(), expected[i].color) << i;
    }
    // The unknown unit 77 is logged and skipped without keeping the others from being updated.
    EXPECT_EQ(UserManager::GetUnit(1)->Level, 13);
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "unit 77 is not held"));
    EXPECT_EQ(Page(), "House");
}

TEST_F(InnResults, AnAnswerWithoutGainsOpensThePopupWithNoRows) {
    Slots s;
    s.residents = {1, 0, 0, 0};
    s.residentExp = {5, 0, 0, 0};
    // Unit 1 comes back with the level and exp it already had, although its slot reports a gain of
    // 5.
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s, {Unit(1)}));
    OpenInn();
    auto popup = Shown<HouseExpResultPopup>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->content->GetComponentsInChildren<HouseExpResultUnit>().empty());
}

TEST_F(InnResults, TheRentFinishedNoticeFollowsTheCloseOfTheResult) {
    UserManager::TrainingRent[0]->UnitSN = 5;
    Slots s;
    s.residents = {1, 0, 0, 0};
    // Unit 5 still stands in rent slot 1 while the answers say that no rent is running; here that
    // means a finished rent.
    s.rents = {5, 0, 0, 0};
    s.residentExp = {5, 0, 0, 0};
    server.On<TrainingCheckTime1Req>().Reply(0, Settlement(s, {Unit(1, 10, 105)}));
    OpenInn();
    EXPECT_TRUE(house->IsRentFinish);
    auto popup = Shown<HouseExpResultPopup>();
    ASSERT_TRUE(popup);
    // The notice waits for the result to be closed, so that the two are not open together.
    EXPECT_FALSE(plat::GameObject::Find("HouseRentFinishPopup(Clone)"));
    Press(popup->ContentRoot, "Close");
    EXPECT_TRUE(plat::GameObject::Find("HouseRentFinishPopup(Clone)"));
    EXPECT_FALSE(Shown<HouseExpResultPopup>());
}

TEST_F(InnResults, TheLevelUpResultCapsTheCountsAndShowsTheBadgeWhenTheNextRankIsReached) {
    struct Case {
        const char* what;
        int from, rank;
        bool badge;
        std::string resident;
    };
    // From 9 the inn reaches 10, which has no next level, so rank 40 brings no badge. From 4 it
    // reaches 5, and rank 12 meets the 12 that level 6 needs. From 5 it reaches 6, and level 7
    // would need 14. Level 6 holds 6 residents in the table, but the result shows 4.
    const Case cases[] = {
        {"to the top level", 9, 40, false, "4"},
        {"to 5 at the rank of 6", 4, 12, true, "4"},
        {"to 6, whose row holds 6", 5, 12, false, "4"},
    };
    server.On<HouseLevelUpReq>().Reply(0, HouseLevelUpRes{});
    for (const auto& c : cases) {
        // Sets the level the page starts from, so it has to precede OpenInn in each pass.
        Answer(c.from);
        UserManager::Player->Level = c.rank;
        OpenInn();
        Press(house->BuildButton);
        auto result = Shown<HouseLevelUpResultPopup>();
        ASSERT_TRUE(result) << c.what;
        EXPECT_EQ(house->Badge->Enabled(), c.badge) << c.what;
        EXPECT_EQ(TextOf(result->AfterResident), c.resident) << c.what;
        result->ClosePopupFast(false);
        LeaveInn();
    }
}

TEST_F(InnResults, TheEffectPopupShowsTheLevelsCountsUncapped) {
    Answer(6);
    OpenInn();
    Press(house->_transform->GetGameObject(), "EffectButton");
    auto popup = Shown<HouseEffectPopup>();
    ASSERT_TRUE(popup);
    EXPECT_EQ(TextOf(popup->HouseName), "宿6");
    // The table's 6 as it stands, where the level-up result shows 4 for the same level.
    EXPECT_EQ(TextOf(popup->Resident), "6");
    EXPECT_EQ(TextOf(popup->Rent), "5");
    EXPECT_EQ(TextOf(popup->Exp), "60");
    EXPECT_FALSE(PanelRaised());
}

}  // namespace
