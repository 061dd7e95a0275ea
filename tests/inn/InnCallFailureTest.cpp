/*
 * Puts each server call of the inn through a shared failure table, to show that a failed call
 * changes nothing and that the same action works on the next try. A row gives the call's name and
 * functions that prepare the screen, reach the server's script, set the good answer, perform the
 * action, and check for success or for an untouched state. The rows share the server and the
 * static player data, so each preparation goes through Home, or through Open when the inn must
 * already be showing. The amounts set in Home are the ones Unchanged compares against.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "inn/HouseRentReleasePopup.h"
#include "inn/HouseUnitIcon.h"
#include "inn/OlbrinBuffApplyPopup.h"
#include "inn/OlbrinBuffSelectPopup.h"
#include "tests/inn/InnScreenFixture.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

// The inn at level 2 for a rank-6 player with 300 free and 30 paid stones and five host tickets.
class InnCallFailures : public InnScreen {
  protected:
    // The home page again, over that player and the inn's good start answers.
    void Home() {
        // An earlier attempt can leave popups open, so they are closed and settled before the inn
        // is left.
        for (const auto& popup : plat::FindObjectsOfType<PopupBase>()) popup->ClosePopupFast(false);
        Settle();
        LeaveInn();
        Answer(2);
        UserManager::Player->Level = 6;
        UserManager::BonusCash = 300;
        UserManager::RealCash = 30;
        Tickets(5);
        UserManager::HouseBuff = Buff(false, 0, 0, 0);
        AnswerBuff(Buff(false, 0, 0, 0));
        // Clearing the record lets OnHome tell a failed entry from one that stored the inn.
        UserManager::House = nullptr;
        for (const auto& slot : UserManager::Training) slot->UnitSN = 0;
    }
    void Enter() {
        Run(ui->House());
        SettleCalls(*this);
        // The manager is looked up after each entry; a failed entry can leave this empty, which
        // Open checks before a row uses it.
        house = plat::FindObjectOfType<HouseManager>();
    }
    void Open() {
        Home();
        Enter();
        ASSERT_TRUE(house);
    }
    // The host, the experience kind's check, then its payment with a ticket; Apply pressed.
    void BuyBuff() {
        // A fatal assertion in this helper returns from the helper alone; the caller carries on,
        // and the row's success check then finds the buff unused.
        Press(house->GoddessButton);
        ASSERT_TRUE(Shown<OlbrinBuffSelectPopup>());
        Run(Shown<OlbrinBuffSelectPopup>()->EffectSelect(3));
        Settle();
        ASSERT_TRUE(Shown<HouseBffSelectCheckPopup>());
        // With five tickets and no free use, the normal buff opens the ticket payment.
        Run(Shown<HouseBffSelectCheckPopup>()->Ok(1));
        Settle();
        ASSERT_TRUE(Shown<OlbrinBuffApplyPopup>());
        Press(Shown<OlbrinBuffApplyPopup>()->GetGameObject(), "Apply");
        SettleCalls(*this);
    }
    // Both conditions are needed for the inn record's failure: the home page is showing and no
    // record was kept.
    bool OnHome() const { return Page() == "HomeFooterButton" && !UserManager::House; }
    // Inn, stones, tickets, buff and slots as before the call.
    bool Unchanged() const {
        // The record is tested first so that a missing one ends the check before its level is
        // read.
        return UserManager::House && UserManager::House->Level == 2 && !UserManager::House->IsOpen &&
               UserManager::BonusCash == 300 && UserManager::RealCash == 30 &&
               UserManager::ItemCheck(ConstData::HouseTicketID) == 5 && !UserManager::HouseBuff->IsUsed &&
               UserManager::Training[0]->UnitSN == 0;
    }
};

TEST_F(InnCallFailures, EveryFailedCallChangesNothingLowersThePanelAndTheInnTakesTheNextTry) {
    const std::vector<CallSite> sites = {
        {"the inn record at the start (HouseGet)", [&] { Home(); },
         [&]() -> GameTestServer::Script& { return server.On<HouseGetReq>(); }, [&] { Answer(2); }, [&] { Enter(); },
         [&] { return Page() == UIManager::kHouse && UserManager::House; }, [&] { return OnHome(); }},
        {"the buff state at the start (HouseBuffGet)", [&] { Home(); },
         [&]() -> GameTestServer::Script& { return server.On<HouseBuffGetReq>(); },
         [&] { AnswerBuff(Buff(false, 0, 0, 0)); }, [&] { Enter(); }, [&] { return Page() == UIManager::kHouse; },
         [&] { return Page() == "HomeFooterButton"; }},
        {"the rebuild (HouseLevelUp)", [&] { Open(); },
         [&]() -> GameTestServer::Script& { return server.On<HouseLevelUpReq>(); },
         [&] { server.On<HouseLevelUpReq>().Reply(0, HouseLevelUpRes{}); }, [&] { Press(house->BuildButton); },
         [&] { return UserManager::House->Level == 3; },
         [&] { return Unchanged() && house->BuildButton->Interactable(); }},
        {"a resident (TrainingUnitUp)", [&] { Open(); },
         [&]() -> GameTestServer::Script& { return server.On<TrainingUnitUpReq>(); },
         [&] {
             TrainingUnitUpRes res;
             // The answer names unit 3, the same one tapped in the list, and success means that
             // slot 0 holds it.
             res.Unit = Unit(3, 11, 5);
             server.On<TrainingUnitUpReq>().Reply(0, res);
         },
         [&] {
             Press(house->ResidentButton1);
             // The list of residents must be open before a unit can be tapped. After a failure it
             // has to be closed again, which the row's last check confirms.
             ASSERT_TRUE(house->IsOpen);
             ASSERT_TRUE(house->unitHouseDic[3]->_Button->Click());
             SettleCalls(*this);
         },
         [&] { return UserManager::Training[0]->UnitSN == 3; }, [&] { return Unchanged() && !house->IsOpen; }},
        {"the rent (HouseRentOpen)",
         [&] {
             Open();
             Press(house->RentButton->GetComponent<plat::Button>());
             // The popup is opened during preparation, so the action is just the press on Accept.
             // A failure must leave it open with Accept enabled for the next try.
             ASSERT_TRUE(Shown<HouseRentReleasePopup>());
         },
         [&]() -> GameTestServer::Script& { return server.On<HouseRentOpenReq>(); },
         [&] {
             HouseRentOpenRes res;
             // The answer keeps level 2 and opens the rent at the test clock's time. Free stones
             // go from 300 to 200 and paid stones stay at 30, so a balance of 200 shows that the
             // answer was applied.
             res.House = std::make_shared<HouseData_1>(HouseData_1{2, true, plat::DateTimeOffset(clock->Now())});
             res.RealCash = 30;
             res.BonusCash = 200;
             server.On<HouseRentOpenReq>().Reply(0, res);
         },
         [&] {
             Press(Shown<HouseRentReleasePopup>()->Accept);
             SettleCalls(*this);
         },
         [&] { return UserManager::House->IsOpen && UserManager::BonusCash == 200; },
         [&] {
             return Unchanged() && Shown<HouseRentReleasePopup>() &&
                    Shown<HouseRentReleasePopup>()->Accept->Interactable();
         }},
        {"the host's buff (HouseBuffUse)", [&] { Open(); },
         [&]() -> GameTestServer::Script& { return server.On<HouseBuffUseReq>(); },
         [&] {
             HouseBuffUseRes res;
             // The buff comes back running while both stone balances match Home, because this
             // purchase is paid with a ticket.
             res.HouseBuff = Buff(true, 0, 1, 3);
             res.RealCash = 30;
             res.BonusCash = 300;
             server.On<HouseBuffUseReq>().Reply(0, res);
         },
         [&] { BuyBuff(); }, [&] { return UserManager::HouseBuff->IsUsed; },
         [&] { return Unchanged() && house->GoddessButton->Interactable(); }},
    };
    // These checks apply to every row: a panel or overlay left up would keep the player from
    // trying again.
    RunCallFailureTable(sites, Log(), [&] {
        EXPECT_FALSE(PanelRaised()) << "the blocking panel stays up";
        EXPECT_FALSE(OverlayShown()) << "the loading overlay stays up";
    });
}

}  // namespace
