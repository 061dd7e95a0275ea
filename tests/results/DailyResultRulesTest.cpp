/*
 * Checks the rules behind the event quest result as plain functions, without a screen. The first
 * table feeds the answer of FixedReward() into the box layout and the opening of the first-clear
 * box; the second runs UsePlay() on the static list of daily categories and compares both its
 * answer and the changed counts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/player/DailyCategoryData.h"
#include "data/player/UserManager.h"
#include "results/DailyResultRules.h"

namespace {

using Boxes = DailyResultRules::Boxes;

TEST(DailyResultRulesTest, TheFixedRewardAndTheRareItemPlaceTheThreeBoxes) {
    // A box is a shown flag with a horizontal position, and empty braces mean hidden. Two boxes
    // stand at -150 and 150, three at -200, 0 and 200, and a single one at 0. Category "Aw" keeps
    // its fixed reward after a clear, while "Ev" loses it. A count of 0 leaves the layout alone
    // but keeps the box from opening.
    const struct {
        const char* category;
        bool wasClear, rare;
        int itemID, count;
        Boxes boxes;
        bool opens;
    } cases[] = {
        {"Aw", true, false, 5, 1, {{true, -150}, {true, 150}, {}}, true},
        {"Ev", true, true, 5, 1, {{}, {true, -150}, {true, 150}}, false},
        {"Ev", false, false, 0, 1, {{}, {true, 0}, {}}, false},
        {"Ev", false, true, 0, 1, {{true, -200}, {true, 0}, {true, 200}}, false},
        {"Ev", true, false, 5, 1, {{}, {true, 0}, {}}, false},
        {"Ev", false, false, 5, 0, {{true, -150}, {true, 150}, {}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << " clear " << c.wasClear << " rare " << c.rare << " item "
                                        << c.itemID);
        const bool fixed = DailyResultRules::FixedReward(c.category, c.wasClear);
        EXPECT_EQ(DailyResultRules::Layout(fixed, c.rare, c.itemID), c.boxes);
        EXPECT_EQ(DailyResultRules::OpensFirstClearBox(fixed, c.itemID, c.count), c.opens);
    }
}

TEST(DailyResultRulesTest, TheResultUsesOnePlayOfTheFirstRecordAndRematchNeedsPlaysLeft) {
    // Only the first record of the category loses a play: plays 1 and 2 become 0 and 2, and the
    // rematch is allowed by the second record. A category without a record changes nothing and
    // gets no rematch. The count has no floor, so 0 becomes -1.
    const struct {
        std::vector<std::pair<int, int>> records;  // category, plays
        std::vector<int> after;
        bool rematch;
    } cases[] = {
        {{{1, 1}}, {0}, false},           {{{1, 3}}, {2}, true},   {{{2, 3}}, {3}, false},
        {{{1, 1}, {1, 2}}, {0, 2}, true}, {{{1, 0}}, {-1}, false},
    };
    for (const auto& c : cases) {
        UserManager::DailyCategory.clear();
        for (const auto& [id, plays] : c.records) {
            auto record = std::make_shared<DailyCategoryData>();
            record->CategoryID = id;
            record->RemainCount = plays;
            UserManager::DailyCategory.push_back(record);
        }
        // The call both takes the play and answers whether a rematch is left, so it runs exactly
        // once per case, before the counts are read.
        EXPECT_EQ(DailyResultRules::UsePlay(1), c.rematch);
        std::vector<int> after;
        for (const auto& record : UserManager::DailyCategory) after.push_back(record->RemainCount);
        EXPECT_EQ(after, c.after);
    }
    UserManager::DailyCategory.clear();
}

}  // namespace
