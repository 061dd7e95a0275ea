/*
 * Checks which rows the list of learned passives shows and in what order. Levels are written into
 * UserManager::SkillTree first, then Rows opens the page, the menu and the list and reads the
 * titles back as ids. Rows follow the order of the records, and a category with five maxed nodes
 * adds one row of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inn/PassiveListPopup.h"
#include "inn/PassiveMenuPopup.h"
#include "tests/inn/PassiveScreenFixture.h"

namespace {

class PassiveList : public PassiveScreen {
  protected:
    // The titles of the list's rows in order ("条件<passive>").
    std::vector<std::string> Rows() {
        OpenPage();
        Press(plat::GameObject::Find("Menu")->GetComponent<plat::Button>());
        auto menu = Shown<PassiveMenuPopup>();
        EXPECT_TRUE(menu);
        // The function returns a value, which rules out ASSERT, so the failure is recorded above
        // and an empty list ends the walk before the null reference is used.
        if (!menu) return {};
        Press(menu->List);
        auto list = Shown<PassiveListPopup>();
        EXPECT_TRUE(list);
        if (!list) return {};
        std::vector<std::string> rows;
        // The prefix is cut off by its byte length. substr throws on a title shorter than that.
        for (const auto& row : list->Content->GetComponentsInChildren<PassiveListDetail>())
            rows.push_back(TextOf(row->title).substr(std::string("条件").size()));
        return rows;
    }
    static std::vector<std::string> Passives(std::initializer_list<int> ids) {
        std::vector<std::string> names;
        for (int id : ids) names.push_back(std::to_string(id));
        return names;
    }
};

TEST_F(PassiveList, NoLearnedNodeListsNothing) {
    EXPECT_TRUE(Rows().empty());
}

TEST_F(PassiveList, ALearnedNodeListsThePassiveOfItsLevelWithItsIcon) {
    SetLevel(2, 3, 3);
    // The id is category times 1000 plus node times 10 plus level, so node 2-3 at level 3 gives
    // 2033. The icon uses category and node only.
    EXPECT_EQ(Rows(), Passives({2033}));
    auto row = Shown<PassiveListPopup>()->Content->GetComponentInChildren<PassiveListDetail>();
    EXPECT_EQ(SpriteOf(row->icon), "Passive_23");
    EXPECT_EQ(TextOf(row->detail), "効果2033");
}

TEST_F(PassiveList, ACompletedCategoryAddsItsPassiveRightAfterItsFifthMaxedRecord) {
    CompleteCategory(1);
    for (int id = 1; id <= 3; ++id) SetLevel(2, id, 4);
    // Category 1 has its fifth maxed node at 1054, and its completion passive 0 follows at once.
    // Category 2 has only three maxed nodes and adds nothing.
    EXPECT_EQ(Rows(), Passives({1014, 1024, 1034, 1044, 1054, 0, 2014, 2024, 2034}));
    const auto rows = Shown<PassiveListPopup>()->Content->GetComponentsInChildren<PassiveListDetail>();
    EXPECT_EQ(SpriteOf(rows[5]->icon), "Passive_List_Default") << "the completion row keeps the template's icon";
}

TEST_F(PassiveList, EachCompletedCategoryFollowsItsOwnFifthRecord) {
    CompleteCategory(2);
    CompleteCategory(3);
    // Category 2's fifth maxed record comes after category 3's.
    std::swap(UserManager::SkillTree[9], UserManager::SkillTree[14]);
    // Each category takes five records in a row, so the swap exchanges 2-5 and 3-5. Category 3
    // then reaches five at 3044 and adds 200, while category 2 gets there only with 2054 and adds
    // 100.
    EXPECT_EQ(Rows(), Passives({2014, 2024, 2034, 2044, 3054, 3014, 3024, 3034, 3044, 200, 2054, 100}));
}

TEST_F(PassiveList, ClosingTheListLeavesTheMenuOpen) {
    SetLevel(1, 1, 1);
    // Called only to bring the list up; the rows themselves do not matter here.
    Rows();
    Press(Shown<PassiveListPopup>()->ContentRoot, "Close");
    EXPECT_FALSE(Shown<PassiveListPopup>());
    EXPECT_TRUE(Shown<PassiveMenuPopup>());
}

}  // namespace
