/*
 * Covers taking back the learned nodes, paid for in coins or in stones. The path runs from the
 * menu to the reset popup, then to a confirmation for the chosen currency, and after a good answer
 * to a result popup whose close button clears the whole chain. The previews are worked out locally
 * from the price and the holdings, while the counts after the reset are the server's. Holdings and
 * levels have to be set before the popups open, since the popups show them as they stood then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveResetCoinPopup.h"
#include "inn/PassiveResetPopup.h"
#include "inn/PassiveResetStonePopup.h"
#include "net/InnRecords.h"
#include "tests/inn/PassiveScreenFixture.h"

namespace {

class PassiveResets : public PassiveScreen {
  protected:
    // The menu, then the reset popup over it.
    plat::Ref<PassiveResetPopup> OpenReset() {
        OpenPage();
        Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
        auto menu = Shown<PassiveMenuPopup>();
        EXPECT_TRUE(menu);
        // With no menu there is nothing to press, so the empty reference is handed on and ends the
        // test at the caller's ASSERT.
        if (!menu) return {};
        Press(menu->Reset);
        return Shown<PassiveResetPopup>();
    }
    // T has to be the confirmation that the named button opens. With another type the lookup finds
    // nothing and the result is empty.
    template <class T>
    plat::Ref<T> OpenConfirmation(const char* button) {
        auto reset = OpenReset();
        EXPECT_TRUE(reset);
        if (!reset) return {};
        Press(reset->ContentRoot, button);
        return Shown<T>();
    }
    // Lets a loop open the same confirmation again with other holdings. The popups are closed and
    // settled before the page is changed beneath them.
    void CloseAll() {
        for (const auto& popup : plat::FindObjectsOfType<PopupBase>()) popup->ClosePopupFast(false);
        Settle();
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    }
};

TEST_F(PassiveResets, TheResetPopupShowsThePointsNowAndAfterAndTheHoldings) {
    UserManager::SkillTreeProperty->Rank = 3;
    UserManager::SkillTreeProperty->Point = 1;
    UserManager::Player->Coin = 700;
    auto reset = OpenReset();
    ASSERT_TRUE(reset);
    EXPECT_EQ(TextOf(reset->CurrentPoint), "1");
    // No node is learned here, so 6 is not 1 point plus refunds. It is the total the player has at
    // rank 3 once everything is given back.
    EXPECT_EQ(TextOf(reset->RemainPoint), "6");
    EXPECT_EQ(TextOf(reset->CurrentCash), "50");
    EXPECT_EQ(TextOf(reset->CurrentCoin), "700");
}

// The price is 50. With 30 free and 100 paid, the free stones go first and the other 20 come from
// the paid ones, leaving 80. With 80 free the paid ones stay whole. 20 and 30 just cover it. With
// 20 and 29 the lacking stone shows as -1 on the paid side, and the free side stops at 0.
TEST_F(PassiveResets, TheStonePreviewSpendsFreeStonesFirstAndRefusesAShortTotal) {
    struct Case {
        int free, paid;
        std::string paidAfter, freeAfter;
        bool accept;
    };
    const Case cases[] = {
        {30, 100, "80", "0", true},
        {80, 100, "100", "30", true},
        {20, 30, "0", "0", true},
        {20, 29, "-1", "0", false},
    };
    for (const auto& c : cases) {
        UserManager::BonusCash = c.free;
        UserManager::RealCash = c.paid;
        auto popup = OpenConfirmation<PassiveResetStonePopup>("CashReset");
        ASSERT_TRUE(popup) << c.free << "/" << c.paid;
        EXPECT_EQ(TextOf(popup->RealCashCurrent), std::to_string(c.paid));
        EXPECT_EQ(TextOf(popup->RealCashAfter), c.paidAfter) << c.free << "/" << c.paid;
        EXPECT_EQ(TextOf(popup->BonusCashCurrent), std::to_string(c.free));
        EXPECT_EQ(TextOf(popup->BonusCashAfter), c.freeAfter) << c.free << "/" << c.paid;
        EXPECT_EQ(popup->Accept->Interactable(), c.accept) << c.free << "/" << c.paid;
        EXPECT_EQ(popup->Shortage->ActiveSelf(), !c.accept);
        // A shortage turns both amounts red, even though only the paid one goes below zero.
        EXPECT_EQ(IsRed(popup->RealCashAfter), !c.accept);
        EXPECT_EQ(IsRed(popup->BonusCashAfter), !c.accept);
        CloseAll();
    }
}

// The price is 500. Exactly 500 leaves 0 and can be accepted, while 499 shows -1 in red and
// cannot.
TEST_F(PassiveResets, TheCoinPreviewRefusesOneCoinShort) {
    for (int coins : {500, 499}) {
        UserManager::Player->Coin = coins;
        auto popup = OpenConfirmation<PassiveResetCoinPopup>("CoinReset");
        ASSERT_TRUE(popup);
        EXPECT_EQ(TextOf(popup->CurrentCoin), std::to_string(coins));
        EXPECT_EQ(TextOf(popup->AfterCoin), std::to_string(coins - 500));
        EXPECT_EQ(popup->Accept->Interactable(), coins == 500);
        EXPECT_EQ(popup->Shortage->ActiveSelf(), coins != 500);
        EXPECT_EQ(IsRed(popup->AfterCoin), coins != 500);
        CloseAll();
    }
}

// Rank 21 lies past the last rank with a price. With 99999 coins in hand, a lack of coins cannot
// be what disables the button.
TEST_F(PassiveResets, WithoutARowForTheRankNothingCanBeAccepted) {
    UserManager::SkillTreeProperty->Rank = 21;
    UserManager::Player->Coin = 99999;
    auto popup = OpenConfirmation<PassiveResetCoinPopup>("CoinReset");
    ASSERT_TRUE(popup);
    EXPECT_FALSE(popup->Accept->Interactable());
}

TEST_F(PassiveResets, ACoinResetTakesEveryNodeBackAndTheResultClosesTheWholeChain) {
    UserManager::SkillTreeProperty->Rank = 2;
    UserManager::SkillTreeProperty->Point = 1;
    UserManager::Player->Coin = 800;
    // One complete category and one half-learned node, so the reset has to clear a completion mark
    // as well as plain levels.
    CompleteCategory(1);
    SetLevel(2, 2, 3);
    PassivePointResetCoinRes res;
    res.RemainCoin = 300;
    res.RemainPoint = 4;
    server.On<PassivePointResetCoinReq>().Reply(0, res);
    auto popup = OpenConfirmation<PassiveResetCoinPopup>("CoinReset");
    ASSERT_TRUE(popup);
    ForgetPlayed();

    Press(popup->Accept);
    ASSERT_EQ(server.RequestsOf<PassivePointResetCoinReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<PassivePointResetCoinReq>()[0]->GetProtocolID(), ProtocolID::PassivePointResetCoin);
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 4);
    // A reset gives back points only; the rank already bought stays.
    EXPECT_EQ(UserManager::SkillTreeProperty->Rank, 2);
    EXPECT_EQ(UserManager::Player->Coin, 300);
    EXPECT_EQ(home->Coin->GetText(), "300");
    EXPECT_EQ(TextOf(screen->Point), "4");
    for (const auto& r : UserManager::SkillTree) EXPECT_EQ(r->Level, 0);
    // All 20 nodes are checked, those never learned included. The first sprite stands for level 1
    // and the last for the maximum, and both have to be off.
    for (int c = 1; c <= 4; ++c)
        for (int id = 1; id <= 5; ++id) {
            const auto sprites = Sprites(c, id);
            EXPECT_EQ(sprites[0], "PassiveTree_Button_One_Off2") << c << "-" << id;
            EXPECT_EQ(sprites[3], "PassiveTree_Button_Max_Off") << c << "-" << id;
        }
    // The mark for the full category has to go dark as well, since its five nodes are no longer at
    // the maximum.
    EXPECT_EQ(SpriteOf(Mark(1)->icon), "PassiveTree_Button_Complete1_Off");
    const auto clips = Played();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SystemVoice_025"), clips.end());
    EXPECT_FALSE(PanelRaised());

    auto result = Shown<PassiveResetCompletePopup>();
    ASSERT_TRUE(result);
    // The record already holds 4, so the 1 has to be kept from before the answer was applied.
    EXPECT_EQ(TextOf(result->BeforeText), "1");
    EXPECT_EQ(TextOf(result->AfterText), "4");
    Press(result->ContentRoot, "Close");
    // Going through what is left, instead of only asking whether the list is empty, puts the name
    // of each popup still open into the failure.
    for (const auto& left : plat::FindObjectsOfType<PopupBase>())
        ADD_FAILURE() << "left open: " << left->GetGameObject()->Name();
}

TEST_F(PassiveResets, AStoneResetTakesTheServersStoneCountsIntoTheHeader) {
    UserManager::SkillTreeProperty->Point = 0;
    SetLevel(3, 1, 2);
    PassivePointResetMoneyRes res;
    res.RemainPoint = 2;
    res.BonusCash = 0;
    // 7 cannot be reached by taking the price from round holdings, so it shows that the server's
    // count is used.
    res.RealCash = 7;
    server.On<PassivePointResetMoneyReq>().Reply(0, res);
    auto popup = OpenConfirmation<PassiveResetStonePopup>("CashReset");
    ASSERT_TRUE(popup);
    Press(popup->Accept);
    ASSERT_EQ(server.RequestsOf<PassivePointResetMoneyReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<PassivePointResetMoneyReq>()[0]->GetProtocolID(), ProtocolID::PassivePointResetMoney);
    EXPECT_EQ(UserManager::BonusCash, 0);
    EXPECT_EQ(UserManager::RealCash, 7);
    // The free stones are at 0 after the reset, so the header shows the 7 paid ones.
    EXPECT_EQ(home->Stone->GetText(), "7");
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 2);
    EXPECT_EQ(Sprites(3, 1)[0], "PassiveTree_Button_One_Off2");
    auto result = Shown<PassiveResetCompletePopup>();
    ASSERT_TRUE(result);
    EXPECT_EQ(TextOf(result->BeforeText), "0");
    // The 2 points come from the answer; the test set the count to 0 beforehand.
    EXPECT_EQ(TextOf(result->AfterText), "2");
    Press(result->ContentRoot, "Close");
    EXPECT_TRUE(plat::FindObjectsOfType<PopupBase>().empty());
}

TEST_F(PassiveResets, AFailedResetAppliesNothingAndLeavesTheConfirmationOpen) {
    SetLevel(1, 1, 2);
    UserManager::Player->Coin = 600;
    PassivePointResetCoinRes res;
    res.RemainCoin = 100;
    res.RemainPoint = 9;
    // The refused answer still carries 100 coins and 9 points, so applying it would show in the
    // checks below.
    server.On<PassivePointResetCoinReq>().Reply(-1038, res);
    auto popup = OpenConfirmation<PassiveResetCoinPopup>("CoinReset");
    ASSERT_TRUE(popup);
    Press(popup->Accept);
    EXPECT_EQ(UserManager::Player->Coin, 600);
    // The test sets no points, so 0 is the count the fixture's player starts with.
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 0);
    EXPECT_EQ(UserManager::SkillTree[0]->Level, 2);
    // The confirmation stays open without a result over it, which leaves the player free to try
    // again.
    EXPECT_TRUE(Shown<PassiveResetCoinPopup>());
    EXPECT_FALSE(Shown<PassiveResetCompletePopup>());
    EXPECT_FALSE(PanelRaised());
}

}  // namespace
