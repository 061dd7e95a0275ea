/*
 * Covers the two purchases of the passive page, raising the rank for coins and learning a node for
 * points. For each it checks what the popup offers, what is sent, and how a good or refused answer
 * reaches UserManager, the page and the popups. State and answers have to be in place before the
 * page is opened, because page and popup draw from UserManager as they come up. After a good
 * answer the server's numbers replace the local ones; after a refused one everything stays and the
 * popup remains open for another try.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveNamePopup.h"
#include "inn/PassiveRankUpPopup.h"
#include "net/InnRecords.h"
#include "tests/inn/PassiveScreenFixture.h"

namespace {

class PassivePurchases : public PassiveScreen {
  protected:
    // The menu, then the rank-up popup over it.
    plat::Ref<PassiveRankUpPopup> OpenRankUp() {
        OpenPage();
        Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
        auto menu = Shown<PassiveMenuPopup>();
        EXPECT_TRUE(menu);
        // An empty reference goes back to the caller, whose ASSERT then ends the test before the
        // popup is used.
        if (!menu) return {};
        Press(menu->RankUp);
        return Shown<PassiveRankUpPopup>();
    }
    // Takes the state after the purchase, not the change: the new rank, the total points and the
    // coins left.
    static PassiveRankUpRes RankUpAnswer(int rank, int points, int coins) {
        PassiveRankUpRes res;
        res.SkillTreeProperty = std::make_shared<SkillTreePropertyData>(SkillTreePropertyData{rank, points});
        res.RemainCoin = coins;
        return res;
    }
};

// Rank 4 costs 500 coins and adds 2 points. Exactly 500 leaves 0 and is enough, while 499 shows
// -1, uncapped, and blocks the button. Rank 20 is the last, so the next rank and points repeat the
// present ones and the price is 0.
TEST_F(PassivePurchases, TheRankUpPopupShowsThePriceAndRefusesRank20OrTooFewCoins) {
    struct Case {
        std::string what;
        int rank, points, coins;
        std::string nextRank, nextPoint, afterMoney, needMoney;
        bool button;
    };
    const Case cases[] = {
        {"rank 20", 20, 7, 5000, "20", "7", "5000", "0", false},
        {"coins exactly the price", 4, 7, 500, "5", "9", "0", "500", true},
        {"one coin short", 4, 7, 499, "5", "9", "-1", "500", false},
    };
    for (const auto& c : cases) {
        UserManager::SkillTreeProperty->Rank = c.rank;
        UserManager::SkillTreeProperty->Point = c.points;
        UserManager::Player->Coin = c.coins;
        auto popup = OpenRankUp();
        ASSERT_TRUE(popup) << c.what;
        EXPECT_EQ(TextOf(popup->CurrentRank), std::to_string(c.rank)) << c.what;
        EXPECT_EQ(TextOf(popup->NextRank), c.nextRank) << c.what;
        EXPECT_EQ(TextOf(popup->CurrentPoint), std::to_string(c.points)) << c.what;
        EXPECT_EQ(TextOf(popup->NextPoint), c.nextPoint) << c.what;
        EXPECT_EQ(TextOf(popup->CurrentMoney), std::to_string(c.coins)) << c.what;
        EXPECT_EQ(TextOf(popup->AfterMoney), c.afterMoney) << c.what;
        EXPECT_EQ(TextOf(popup->NeedMoney), c.needMoney) << c.what;
        EXPECT_EQ(popup->RankUpButton->Interactable(), c.button) << c.what;
        // The shortage mark and the red amount follow the button, not the coins alone. At rank 20
        // they show even with 5000 coins in hand.
        EXPECT_EQ(popup->Shortage->ActiveSelf(), !c.button) << c.what;
        EXPECT_EQ(IsRed(popup->AfterMoney), !c.button) << c.what;
        // The popups beneath are closed through this one, so it has to go last.
        popup->AllClosePopupParentsFast(false);
        popup->ClosePopupFast(false);
        // Going home makes the next row open the page again with its own rank, points and coins.
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    }
}

// The step from 19 to 20 also ends the chance of a further rank-up, so this one purchase shows
// both the new values and the badges going out.
TEST_F(PassivePurchases, BuyingRank20AppliesTheAnswerRedrawsAndShowsTheResultThatClosesTheChain) {
    UserManager::SkillTreeProperty->Rank = 19;
    UserManager::SkillTreeProperty->Point = 5;
    UserManager::Player->Coin = 2500;
    server.On<PassiveRankUpReq>().Reply(0, RankUpAnswer(20, 7, 500));
    auto popup = OpenRankUp();
    ASSERT_TRUE(popup);
    // The badges are asserted as lit before the purchase. Without that, finding them dark
    // afterwards would prove nothing.
    home->BadgeCheck();
    ASSERT_TRUE(home->BadgePassive->Enabled());
    ASSERT_TRUE(screen->Badge->Enabled());
    // Drops the clips of the opening, so that the voice checked below comes from the purchase.
    ForgetPlayed();

    Press(popup->RankUpButton);
    ASSERT_EQ(server.RequestsOf<PassiveRankUpReq>().size(), 1u);
    EXPECT_EQ(server.RequestsOf<PassiveRankUpReq>()[0]->GetProtocolID(), ProtocolID::PassiveRankUp);
    EXPECT_EQ(UserManager::SkillTreeProperty->Rank, 20);
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 7);
    // 500 is the server's count of coins. Record and header both have to take it over.
    EXPECT_EQ(UserManager::Player->Coin, 500);
    EXPECT_EQ(home->Coin->GetText(), "500");
    EXPECT_EQ(TextOf(screen->Rank), "20");
    EXPECT_EQ(TextOf(screen->Point), "7");
    EXPECT_FALSE(home->BadgePassive->Enabled());
    EXPECT_FALSE(screen->Badge->Enabled());
    // The menu is still open beneath the popups, so its badge has to go out together with those of
    // the home screen and the page.
    EXPECT_FALSE(Shown<PassiveMenuPopup>()->Badge->Enabled());
    EXPECT_FALSE(PanelRaised());
    const auto clips = Played();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SystemVoice_026"), clips.end());

    auto result = Shown<PassiveRankUpCompletePopup>();
    ASSERT_TRUE(result);
    // UserManager already holds 20 and 7 by now, so 19 and 5 have to be values kept from before
    // the answer was applied.
    EXPECT_EQ(TextOf(result->PrevRank), "19");
    EXPECT_EQ(TextOf(result->NewRank), "20");
    EXPECT_EQ(TextOf(result->PrevPoint), "5");
    EXPECT_EQ(TextOf(result->NewPoint), "7");
    EXPECT_TRUE(popup) << "the rank-up popup stays beneath the result";

    // One press on the result closes three layers: the result, the rank-up popup and the menu.
    Press(result->ContentRoot, "Close");
    EXPECT_FALSE(Shown<PassiveRankUpCompletePopup>());
    EXPECT_FALSE(Shown<PassiveRankUpPopup>());
    EXPECT_FALSE(Shown<PassiveMenuPopup>());
}

TEST_F(PassivePurchases, ARefusedRankUpChangesNothingLowersThePanelAndLeavesThePopupOpen) {
    UserManager::SkillTreeProperty->Rank = 3;
    UserManager::SkillTreeProperty->Point = 4;
    UserManager::Player->Coin = 900;
    // The refusal still carries a complete record with rank 4, 6 points and 500 coins. Applying it
    // without looking at the code would change all three values checked below.
    server.On<PassiveRankUpReq>().Reply(-1, RankUpAnswer(4, 6, 500));
    auto popup = OpenRankUp();
    ASSERT_TRUE(popup);
    Press(popup->RankUpButton);
    EXPECT_EQ(server.RequestsOf<PassiveRankUpReq>().size(), 1u);
    EXPECT_EQ(UserManager::SkillTreeProperty->Rank, 3);
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 4);
    EXPECT_EQ(UserManager::Player->Coin, 900);
    EXPECT_EQ(TextOf(screen->Rank), "3");
    EXPECT_FALSE(PanelRaised());
    EXPECT_TRUE(Shown<PassiveRankUpPopup>());
    // The rank-up popup has to stay without a result over it, so the player can press again.
    EXPECT_FALSE(Shown<PassiveRankUpCompletePopup>());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "サーバーエラー : -1"));
}

TEST_F(PassivePurchases, LearningTheNextLevelSendsItTakesTheServersPointsAndRedrawsTheNode) {
    SetLevel(2, 4, 1);
    UserManager::SkillTreeProperty->Point = 2;
    SkillTreeLevelUpRes res;
    res.RemainPoint = 0;
    server.On<SkillTreeLevelUpReq>().Reply(0, res);
    OpenPage();
    // The third number is the level on offer. The node stands at level 1, so the icon for level 2
    // is the one that can be bought.
    Press(Icon(2, 4, 2)->button);
    auto popup = Shown<PassiveNamePopup>();
    ASSERT_TRUE(popup);
    // Makes sure that 2 points are enough, as a press on a disabled button would send nothing.
    ASSERT_TRUE(popup->Open->Interactable());
    ForgetPlayed();

    Press(popup->Open);
    const auto sent = server.RequestsOf<SkillTreeLevelUpReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetProtocolID(), ProtocolID::SkillTreeLevelUp);
    EXPECT_EQ(sent[0]->Category, 2);
    EXPECT_EQ(sent[0]->ID, 4);
    EXPECT_EQ(sent[0]->Level, 2);
    // The request names a cost of 0 although points are spent. The new count comes from
    // RemainPoint in the answer and is not worked out from this field.
    EXPECT_EQ(sent[0]->Cost, 0);
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 0);
    EXPECT_EQ(TextOf(screen->Point), "0");
    // One sprite for each of the three levels and one for the maximum. After the purchase the
    // first two are lit and the other two are still off.
    EXPECT_EQ(Sprites(2, 4), (std::vector<std::string>{"PassiveTree_Button_One4", "PassiveTree_Button_Two4",
                                                       "PassiveTree_Button_Three_Off1", "PassiveTree_Button_Max_Off"}));
    const auto clips = Played();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SE_059"), clips.end());
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SystemVoice_022"), clips.end());
    // The logged id is built from category, node and new level: 2 * 1000 + 4 * 10 + 2 = 2042.
    EXPECT_TRUE(Log().Contains(plat::log::Level::Info, "PassiveID : 2042"));
    EXPECT_FALSE(Shown<PassiveNamePopup>());
    EXPECT_FALSE(PanelRaised());
}

TEST_F(PassivePurchases, AFailedLearningChangesNothingAndLeavesTheNodePopupOpen) {
    UserManager::SkillTreeProperty->Point = 3;
    SkillTreeLevelUpRes res;
    res.RemainPoint = 1;
    // RemainPoint is 1 in the refused answer, so taking it over would show as a drop from the 3
    // points held.
    server.On<SkillTreeLevelUpReq>().Reply(-1038, res);
    OpenPage();
    Press(Icon(1, 1, 1)->button);
    auto popup = Shown<PassiveNamePopup>();
    ASSERT_TRUE(popup);
    Press(popup->Open);
    EXPECT_EQ(server.RequestsOf<SkillTreeLevelUpReq>().size(), 1u);
    EXPECT_EQ(UserManager::SkillTreeProperty->Point, 3);
    EXPECT_EQ(UserManager::SkillTree[0]->Level, 0);
    // The page is checked as well as the record: the node's first level has to be drawn as not
    // learned.
    EXPECT_EQ(Sprites(1, 1)[0], "PassiveTree_Button_One_Off2");
    EXPECT_TRUE(Shown<PassiveNamePopup>());
    EXPECT_FALSE(PanelRaised());
}

}  // namespace
