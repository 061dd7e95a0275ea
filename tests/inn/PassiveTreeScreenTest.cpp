/*
 * Drives the passive page inside a running home scene through its own buttons, then checks what is
 * drawn, which popup is open, whether the panel is raised and what was logged. A test puts levels,
 * points, rank or coins into UserManager first and calls OpenPage afterwards, because the page is
 * drawn from that state when it opens. Tests that compare several states in one scene go back by
 * the home footer button and open the page again, which draws it afresh. Popups are different:
 * they take the points as they stand at the press.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "inn/PassiveListPopup.h"
#include "inn/PassiveMenuPopup.h"
#include "inn/PassiveNamePopup.h"
#include "platform/base/Vector3.h"
#include "platform/core/SceneManager.h"
#include "shell/Neighbour.h"
#include "tests/inn/PassiveScreenFixture.h"

namespace {

class PassiveTreeScreen : public PassiveScreen {};

TEST_F(PassiveTreeScreen, EachNodeLevelShowsWhetherItIsLearnedAffordableNextOrFurther) {
    struct Case {
        std::string what;
        int level, points;
        std::vector<std::string> sprites;
    };
    // The sprite suffix tells the state: "3" is learned, "Off1" the next level while it is too
    // dear, "Off2" the next level while the points cover it, and plain "Off" a level further on. A
    // level costs its own number in points, so at level 2 with 2 points, level 3 costs 3 and shows
    // "Three_Off1", while level 4 stays at "Max_Off".
    const Case cases[] = {
        {"level 0, level 1 dearer than the points",
         0,
         0,
         {"PassiveTree_Button_One_Off1", "PassiveTree_Button_Two_Off", "PassiveTree_Button_Three_Off",
          "PassiveTree_Button_Max_Off"}},
        {"points exactly the cost",
         0,
         1,
         {"PassiveTree_Button_One_Off2", "PassiveTree_Button_Two_Off", "PassiveTree_Button_Three_Off",
          "PassiveTree_Button_Max_Off"}},
        {"level 2, level 3 dearer than the points",
         2,
         2,
         {"PassiveTree_Button_One3", "PassiveTree_Button_Two3", "PassiveTree_Button_Three_Off1",
          "PassiveTree_Button_Max_Off"}},
        {"level 4: all learned",
         4,
         0,
         {"PassiveTree_Button_One3", "PassiveTree_Button_Two3", "PassiveTree_Button_Three3",
          "PassiveTree_Button_Max3"}},
    };
    // Node (2, 3) is neither the first category nor the first node, so a mix-up of the two indexes
    // would show.
    for (const auto& c : cases) {
        SetLevel(2, 3, c.level);
        UserManager::SkillTreeProperty->Point = c.points;
        OpenPage();
        EXPECT_EQ(Sprites(2, 3), c.sprites) << c.what;
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    }
    // The last case left 0 points, and the rank is still the fixture's 1.
    EXPECT_EQ(TextOf(screen->Rank), "1");
    EXPECT_EQ(TextOf(screen->Point), "0");
}

TEST_F(PassiveTreeScreen, ACategoryWithFiveMaxedNodesShowsItsCompletionAndTheMarkOpensItsPopupEitherWay) {
    CompleteCategory(2);
    // Category 3 stops one level short: four nodes at 4 and the fifth at 3, so its mark has to
    // stay off.
    for (int id = 1; id <= 4; ++id) SetLevel(3, id, 4);
    SetLevel(3, 5, 3);
    OpenPage();
    EXPECT_EQ(SpriteOf(Mark(2)->icon), "PassiveTree_Button_Complete2_On");
    EXPECT_EQ(SpriteOf(Mark(3)->icon), "PassiveTree_Button_Complete3_Off");
    EXPECT_EQ(SpriteOf(Mark(1)->icon), "PassiveTree_Button_Complete1_Off");

    // The completed category 2 and the unfinished category 3 both open the popup. The completion
    // passives start at 0 for category 1 and go up by 100, so category 2 shows passive 100 and
    // category 3 shows 200.
    for (int c : {2, 3}) {
        Press(Mark(c)->button);
        auto popup = Shown<PassiveCompletePopup>();
        ASSERT_TRUE(popup) << c;
        const int passive = (c - 1) * 100;
        EXPECT_EQ(TextOf(popup->Title), "完成" + std::to_string(passive));
        EXPECT_EQ(TextOf(popup->Desc), "効果" + std::to_string(passive));
        EXPECT_FALSE(PanelRaised());
        popup->Close();
        Settle();
        EXPECT_FALSE(Shown<PassiveCompletePopup>());
    }
}

TEST_F(PassiveTreeScreen, TheArrowsTurnThePagesInARingBehindTheRaisedPanel) {
    OpenPage();
    // A page at x 0 is in view; one at 720 or -720 waits a page width to the right or left.
    auto x = [](const plat::Ref<plat::GameObject>& page) { return page->GetTransform()->LocalPosition().x; };
    EXPECT_EQ(x(screen->Content1), 0);
    EXPECT_EQ(x(screen->Content4), 720);

    ForgetPlayed();
    // Clicks directly instead of through Press, whose 600 ms of settling would skip the states
    // checked here. The view number changes at the click, the pages are still moving after 250 ms,
    // and by 350 ms they are in place and the panel is down.
    ASSERT_TRUE(screen->Left->Click());
    EXPECT_EQ(screen->currentView, 4) << "left on page 1 shows page 4 at once";
    EXPECT_TRUE(PanelRaised());
    AdvanceGameMs(100);
    EXPECT_GT(screen->Left->GetTransform()->LocalScale().x, 1.2f) << "the arrow pulses";
    AdvanceGameMs(150);
    EXPECT_TRUE(PanelRaised()) << "the panel stays up while the pages move";
    AdvanceGameMs(100);
    EXPECT_FALSE(PanelRaised());
    EXPECT_EQ(x(screen->Content4), 0);
    // The page that leaves goes the way of the turn: to 720 after the left arrow, to -720 after
    // the right one.
    EXPECT_EQ(x(screen->Content1), 720);
    EXPECT_EQ(screen->Left->GetTransform()->LocalScale().x, 1);
    const auto clips = Played();
    EXPECT_NE(std::find(clips.begin(), clips.end(), "SE_007"), clips.end());

    Press(screen->Right);
    EXPECT_EQ(screen->currentView, 1) << "right on page 4 shows page 1";
    EXPECT_EQ(x(screen->Content1), 0);
    EXPECT_EQ(x(screen->Content4), -720);
    Press(screen->Right);
    EXPECT_EQ(screen->currentView, 2);
    EXPECT_EQ(x(screen->Content2), 0);
    EXPECT_EQ(x(screen->Content1), -720);

    // The page was left on view 2, so the reset to page 1 can only come from opening it again.
    ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    OpenPage();
    EXPECT_EQ(screen->currentView, 1) << "every opening starts on page 1";
    EXPECT_EQ(x(screen->Content1), 0);
    EXPECT_EQ(x(screen->Content2), 720);
}

TEST_F(PassiveTreeScreen, TheArrowsSwingForEverAndTheirLoopsAreMadeOnce) {
    OpenPage();
    // Keeps a handle to the running loop, so that its core can be compared after the second
    // opening and its end seen after the manager is gone.
    const auto left = screen->LeftLoopAnimeTweener;
    ASSERT_TRUE(left.IsActive());
    AdvanceGameMs(250);
    // The arrows swing outwards from 0, the left one to negative x and the right one to positive
    // x.
    EXPECT_LT(screen->Left->GetTransform()->AnchoredPosition().x, 0);
    EXPECT_GT(screen->Right->GetTransform()->AnchoredPosition().x, 0);
    ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    OpenPage();
    EXPECT_EQ(screen->LeftLoopAnimeTweener.Core(), left.Core()) << "not made again";
    AdvanceGameMs(5000);
    EXPECT_TRUE(left.IsActive());

    // A scene with a single root object is enough to replace the home scene. The screen reference
    // turns empty once the manager is destroyed, and only then are the loop and the registration
    // checked.
    plat::SceneManager::Register("Title", [](plat::Scene) { plat::GameObject::Create("TitleRoot"); });
    plat::SceneManager::LoadScene("Title");
    ASSERT_TRUE(RunUntil([&] { return !screen; }));
    EXPECT_FALSE(left.IsActive()) << "killed with the manager";
    EXPECT_FALSE(Neighbour<IPassiveUIManager>::IsRegistered());
}

TEST_F(PassiveTreeScreen, ATapOpensTheNodePopupWhichOffersOnlyTheNextAffordableLevel) {
    // Node (1, 2) has level 1 learned and the player holds 2 points. Level 2 costs exactly 2 and
    // can be opened; level 1 is already learned, and level 3 is not next and costs 3.
    SetLevel(1, 2, 1);
    UserManager::SkillTreeProperty->Point = 2;
    OpenPage();
    struct Case {
        int level;
        bool open;
        std::string what;
    };
    for (const Case& c : {Case{1, false, "learned"}, Case{2, true, "the next level, points equal to its cost"},
                          Case{3, false, "two above the learned level"}}) {
        Press(Icon(1, 2, c.level)->button);
        auto popup = Shown<PassiveNamePopup>();
        ASSERT_TRUE(popup) << c.what;
        const int passive = PassiveOf(1, 2, c.level);
        EXPECT_EQ(TextOf(popup->Title), "名前" + std::to_string(passive)) << c.what;
        EXPECT_EQ(TextOf(popup->Desc), "効果" + std::to_string(passive)) << c.what;
        EXPECT_EQ(TextOf(popup->Condition), "条件" + std::to_string(passive)) << c.what;
        EXPECT_EQ(TextOf(popup->Point), std::to_string(c.level)) << c.what;
        EXPECT_EQ(popup->Open->Interactable(), c.open) << c.what;
        EXPECT_FALSE(PanelRaised()) << c.what;
        Press(popup->Cancel);
        EXPECT_FALSE(Shown<PassiveNamePopup>()) << c.what;
    }
    // The page stays open while the points drop to 1, below level 2's cost of 2. The button that
    // was on a moment ago is now off, so the popup reads the points when it opens.
    UserManager::SkillTreeProperty->Point = 1;
    Press(Icon(1, 2, 2)->button);
    EXPECT_FALSE(Shown<PassiveNamePopup>()->Open->Interactable()) << "points below the cost";
}

TEST_F(PassiveTreeScreen, TheBadgeShowsWhenTheCoinsCoverTheNextRankButNeverAtRank20) {
    struct Case {
        int rank, coins;
        bool shown;
    };
    // The next rank costs 100 times its number: rank 1 needs 200 coins for rank 2, so 199 is one
    // short, and rank 19 needs 2000. Rank 20 is the last row of the table, so no amount of coins
    // shows the badge.
    for (const Case& c : {Case{1, 199, false}, Case{1, 200, true}, Case{19, 2000, true}, Case{20, 999999, false}}) {
        UserManager::SkillTreeProperty->Rank = c.rank;
        UserManager::Player->Coin = c.coins;
        OpenPage();
        EXPECT_EQ(screen->Badge->Enabled(), c.shown) << c.rank << " " << c.coins;
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    }
}

TEST_F(PassiveTreeScreen, NodesArePlacedByTheirIdSoAShuffledStoreDrawsTheSameScreen) {
    SetLevel(1, 1, 4);
    SetLevel(2, 5, 2);
    CompleteCategory(4);
    UserManager::SkillTreeProperty->Point = 3;
    OpenPage();
    std::vector<std::vector<std::string>> ordered;
    for (int c = 1; c <= 4; ++c)
        for (int id = 1; id <= 5; ++id) ordered.push_back(Sprites(c, id));
    ui->Controller->GoToNode(UIManager::kHomeFooterButton);

    // The fixed seed keeps the order repeatable between runs. Only the records' order changes, not
    // their levels, so all twenty nodes must show the same sprites as before.
    std::mt19937 shuffle(46);
    std::shuffle(UserManager::SkillTree.begin(), UserManager::SkillTree.end(), shuffle);
    OpenPage();
    std::vector<std::vector<std::string>> shuffled;
    for (int c = 1; c <= 4; ++c)
        for (int id = 1; id <= 5; ++id) shuffled.push_back(Sprites(c, id));
    EXPECT_EQ(shuffled, ordered);
    EXPECT_EQ(SpriteOf(Mark(4)->icon), "PassiveTree_Button_Complete4_On");
}

TEST_F(PassiveTreeScreen, RecordsThatFitNoNodeAndRowsMissingFromTheTablesAreLoggedAndTheRestDraws) {
    // Three records at level 4 that belong nowhere: a fifth category, and node ids just above and
    // just below the range 1 to 5. None may be drawn on a real node or count towards category 1's
    // completion.
    UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{5, 1, 4}));
    UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{1, 6, 4}));
    UserManager::SkillTree.push_back(std::make_shared<SkillTreeData>(SkillTreeData{1, 0, 4}));
    // Node (3, 2) loses its level-2 row.
    std::string tree;
    // Copies the loaded rows back into text without the one for (3, 2) at level 2. The text is
    // finished before LoadText is called, so the list is not replaced while the loop walks it.
    for (const auto& row : ClientSkillTreeData::Instance()->list) {
        if (row.Category == 3 && row.ID == 2 && row.Level == 2) continue;
        tree += fmt::format(
            R"({}{{"Category": {}, "Name": "", "ID": {}, "Level": {}, "Cost": {}, "PassiveID": {}, "Icon": "{}"}})",
            tree.empty() ? "" : ", ", row.Category, row.ID, row.Level, row.Cost, row.PassiveID, row.Icon);
    }
    ClientSkillTreeData::LoadText("[" + tree + "]");
    OpenPage();
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "a node of category 5 has no page"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "category 1 has no node 6"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "category 1 has no node 0"));
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "no tree row for category 3, node 2, level 2"));
    // With 0 points level 1 is next and too dear, and levels 3 and 4 are further on. Only the
    // level without a row has no sprite; the levels after it still draw.
    EXPECT_EQ(Sprites(3, 2), (std::vector<std::string>{"PassiveTree_Button_One_Off1", "(none)",
                                                       "PassiveTree_Button_Three_Off", "PassiveTree_Button_Max_Off"}));
    EXPECT_EQ(Sprites(1, 5)[0], "PassiveTree_Button_One_Off1");
    EXPECT_EQ(SpriteOf(Mark(1)->icon), "PassiveTree_Button_Complete1_Off");
    // The button still takes the press, so it is the missing row that keeps the popup away, and
    // the panel must not stay up.
    Press(Icon(3, 2, 2)->button);
    EXPECT_FALSE(Shown<PassiveNamePopup>()) << "a level without its row opens nothing";
    EXPECT_FALSE(PanelRaised());
}

TEST_F(PassiveTreeScreen, TheMenuButtonOpensTheMenuWithResetOffAtRankZeroAndItsBadge) {
    struct Case {
        int rank, coins;
        bool reset, badge;
    };
    // At rank 0 there is nothing to reset, and 100 coins cover rank 1, so the badge shows. At rank
    // 1 the next rank costs 200, so 199 coins give no badge, and at rank 20 there is no next rank.
    for (const Case& c : {Case{0, 100, false, true}, Case{1, 199, true, false}, Case{20, 99999, true, false}}) {
        UserManager::SkillTreeProperty->Rank = c.rank;
        UserManager::Player->Coin = c.coins;
        OpenPage();
        Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
        auto menu = Shown<PassiveMenuPopup>();
        ASSERT_TRUE(menu) << c.rank;
        EXPECT_EQ(menu->Reset->Interactable(), c.reset) << c.rank;
        EXPECT_EQ(menu->Badge->Enabled(), c.badge) << c.rank;
        EXPECT_FALSE(PanelRaised());
        Press(menu->ContentRoot, "Close");
        EXPECT_FALSE(Shown<PassiveMenuPopup>());
        ui->Controller->GoToNode(UIManager::kHomeFooterButton);
    }
}

TEST_F(PassiveTreeScreen, APopupWhoseTemplateFailsToLoadIsLoggedAndThePanelComesDown) {
    OpenPage();
    // The failure hits one load only: the first press ends with an error and a lowered panel, and
    // the second press opens the menu.
    Content().InjectFailure(std::string(PassiveUIManager::kMenuPopUp));
    Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
    EXPECT_FALSE(Shown<PassiveMenuPopup>());
    EXPECT_FALSE(PanelRaised());
    EXPECT_TRUE(Log().Contains(plat::log::Level::Error, "\"Passive_Menu_PopUp\" could not be placed"));
    Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
    EXPECT_TRUE(Shown<PassiveMenuPopup>()) << "the next press opens it";
}

}  // namespace
