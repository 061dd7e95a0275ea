/*
 * Puts four calls of the passive page, the rank-up, learning a node and the two resets, through
 * one shared table of call failures. Each row supplies the steps the table needs: bringing up the
 * popup, reaching the request's script, scripting a good answer, pressing the button, and telling
 * success from an untouched state. Rows start from the same player, which FreshPage restores, and
 * Unchanged compares against exactly that player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveNamePopup.h"
#include "inn/PassiveRankUpPopup.h"
#include "inn/PassiveResetCoinPopup.h"
#include "inn/PassiveResetPopup.h"
#include "inn/PassiveResetStonePopup.h"
#include "net/InnRecords.h"
#include "tests/inn/PassiveScreenFixture.h"
#include "tests/support/game/CallFailureTable.h"

namespace {

// Rank 3 with 4 points, 800 coins, node 1-1 at level 0.
class PassiveCallFailures : public PassiveScreen {
  protected:
    // The page afresh over that player, no popup over it.
    void FreshPage() {
        // Popups go first and the home page comes next, so that opening the passive page at the
        // end draws it anew from the values set in between.
        for (const auto& popup : plat::FindObjectsOfType<PopupBase>()) popup->ClosePopupFast(false);
        Settle();
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
        // Unchanged repeats these numbers, from the rank to the free stones, so the two have to be
        // edited together.
        UserManager::SkillTreeProperty->Rank = 3;
        UserManager::SkillTreeProperty->Point = 4;
        UserManager::Player->Coin = 800;
        UserManager::RealCash = 30;
        UserManager::BonusCash = 20;
        // A good answer in an earlier try may have raised a node, so the whole tree is put back to
        // 0.
        for (const auto& node : UserManager::SkillTree) node->Level = 0;
        OpenPage();
    }
    // The caller picks the menu button by member pointer. A failed ASSERT returns only from this
    // helper and the caller runs on, so each later step asserts its own popup again.
    void OpenMenu(plat::Ref<plat::Button> PassiveMenuPopup::*button) {
        FreshPage();
        Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
        ASSERT_TRUE(Shown<PassiveMenuPopup>());
        Press((*Shown<PassiveMenuPopup>()).*button);
    }
    void OpenReset(const char* button) {
        OpenMenu(&PassiveMenuPopup::Reset);
        ASSERT_TRUE(Shown<PassiveResetPopup>());
        Press(Shown<PassiveResetPopup>()->ContentRoot, button);
    }
    // Waits for the call to settle after the press, because the checks that follow read the
    // outcome straight away.
    template <class Popup>
    void Accept(plat::Ref<plat::Button> Popup::*button) {
        ASSERT_TRUE(Shown<Popup>());
        Press((*Shown<Popup>()).*button);
        SettleCalls(*this);
    }
    // The tree and the holdings as before the call.
    bool Unchanged() const {
        // The drawn points are compared along with the records, which also catches a page that was
        // redrawn from a refused answer.
        return UserManager::SkillTreeProperty->Rank == 3 && UserManager::SkillTreeProperty->Point == 4 &&
               UserManager::Player->Coin == 800 && UserManager::RealCash == 30 && UserManager::BonusCash == 20 &&
               UserManager::SkillTree[0]->Level == 0 && TextOf(screen->Point) == "4";
    }
    // The popup is tested before its button is read, so a closed popup yields false. An
    // interactable button is what makes another try possible.
    template <class Popup>
    bool StillOpen(plat::Ref<plat::Button> Popup::*button) const {
        return Shown<Popup>() && ((*Shown<Popup>()).*button)->Interactable() && Unchanged();
    }
};

// The good answers differ from the fresh player in what the success checks read, so a success
// cannot be mistaken for an unchanged state.
TEST_F(PassiveCallFailures, EveryFailedCallChangesNothingAndLeavesItsPopupReadyForTheNextTry) {
    const std::vector<CallSite> sites = {
        {"the rank-up (PassiveRankUp)", [&] { OpenMenu(&PassiveMenuPopup::RankUp); },
         [&]() -> GameTestServer::Script& { return server.On<PassiveRankUpReq>(); },
         [&] {
             PassiveRankUpRes res;
             // Rank 4 with 6 points stands against the fresh 3 and 4, and 500 coins against 800.
             res.SkillTreeProperty = std::make_shared<SkillTreePropertyData>(SkillTreePropertyData{4, 6});
             res.RemainCoin = 500;
             server.On<PassiveRankUpReq>().Reply(0, res);
         },
         [&] { Accept(&PassiveRankUpPopup::RankUpButton); },
         [&] { return UserManager::SkillTreeProperty->Rank == 4 && Shown<PassiveRankUpCompletePopup>(); },
         [&] { return StillOpen(&PassiveRankUpPopup::RankUpButton); }},
        {"learning a node (SkillTreeLevelUp)",
         [&] {
             // Learning starts from the node's icon on the page and does not pass through the
             // menu.
             FreshPage();
             Press(Icon(1, 1, 1)->button);
         },
         [&]() -> GameTestServer::Script& { return server.On<SkillTreeLevelUpReq>(); },
         [&] {
             SkillTreeLevelUpRes res;
             // One of the 4 points is spent. The node's own level is not in the answer set up
             // here, yet it has to go from 0 to 1.
             res.RemainPoint = 3;
             server.On<SkillTreeLevelUpReq>().Reply(0, res);
         },
         [&] { Accept(&PassiveNamePopup::Open); },
         [&] { return UserManager::SkillTree[0]->Level == 1 && !Shown<PassiveNamePopup>(); },
         [&] { return StillOpen(&PassiveNamePopup::Open); }},
        {"the coin reset (PassivePointResetCoin)", [&] { OpenReset("CoinReset"); },
         [&]() -> GameTestServer::Script& { return server.On<PassivePointResetCoinReq>(); },
         [&] {
             PassivePointResetCoinRes res;
             // The fresh 800 coins less the price of 500.
             res.RemainCoin = 300;
             res.RemainPoint = 6;
             server.On<PassivePointResetCoinReq>().Reply(0, res);
         },
         [&] { Accept(&PassiveResetCoinPopup::Accept); },
         [&] { return UserManager::Player->Coin == 300 && Shown<PassiveResetCompletePopup>(); },
         [&] { return StillOpen(&PassiveResetCoinPopup::Accept); }},
        {"the stone reset (PassivePointResetMoney)", [&] { OpenReset("CashReset"); },
         [&]() -> GameTestServer::Script& { return server.On<PassivePointResetMoneyReq>(); },
         [&] {
             PassivePointResetMoneyRes res;
             res.RemainPoint = 6;
             // Spending 50 stones locally would leave 0 of the 20 free and 30 paid ones, so a
             // count of 7 can only have come from the answer.
             res.RealCash = 7;
             server.On<PassivePointResetMoneyReq>().Reply(0, res);
         },
         [&] { Accept(&PassiveResetStonePopup::Accept); },
         [&] { return UserManager::RealCash == 7 && Shown<PassiveResetCompletePopup>(); },
         [&] { return StillOpen(&PassiveResetStonePopup::Accept); }},
    };
    // These conditions are common to all rows: whatever the call did, nothing may be left up that
    // blocks the player.
    RunCallFailureTable(sites, Log(), [&] {
        EXPECT_FALSE(PanelRaised()) << "the blocking panel stays up";
        EXPECT_FALSE(OverlayShown()) << "the loading overlay stays up";
        EXPECT_FALSE(connecting->IsShown()) << "the connecting overlay stays up";
    });
}

}  // namespace
