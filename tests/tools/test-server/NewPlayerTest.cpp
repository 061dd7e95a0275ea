/*
 * Checks the account a new player gets: flags, main quest stages, units, parties and the daily
 * quests open to them. Snapshot builds the account for a chosen AccountStart, and DailyQuests
 * builds its lists from the cleared stages and the time. The tests flatten the returned records
 * into maps, vectors and tuples, so that one comparison covers a whole list.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/master/ClientUnitData.h"
#include "tools/test-server/NewPlayer.h"

namespace {

class DemoNewPlayer : public ::testing::Test {
  protected:
    // Runs once before the suite's first test. The path is relative, so the tests must be started
    // from the directory that holds assets.
    static void SetUpTestSuite() { NewPlayer::LoadTables("assets/master"); }
};

// As a real server: nothing played, stage 1 open and not cleared, level-1 starters. The shortcuts: past the
// prologue (its flags, two stages cleared, level 20), and at home (every tutorial flag of the home start too).
TEST_F(DemoNewPlayer, HoldsTheFlagsStagesAndLevelsOfHowFarItWasMade) {
    using Stages = std::vector<std::tuple<int, bool, bool>>;
    // Each tuple is stage id, open, cleared. Stage 3 is open because the two before it are done,
    // but is not cleared itself.
    const Stages cleared = {{1, true, true}, {2, true, true}, {3, true, false}};
    const std::map<std::string, int> prologue = {{"Prologue02", 200}, {"Prologue1", 200}};
    // Starts as a copy of the prologue flags, so the home start is expected to hold those two and
    // the five added below, seven in total.
    auto home = prologue;
    for (const char* flag :
         {"GachaTutorial1", "HenseiTutorial1", "TutorialHensei1", "TutorialHouse1", "TutorialPresent1"})
        home[flag] = 200;
    struct Case {
        const char* what;
        AccountStart start;
        std::map<std::string, int> flags;
        Stages stages;
        int level;
    };
    for (const Case& c : {Case{"real", AccountStart::AsReal, {}, {{1, true, false}}, 1},
                          Case{"past the prologue", AccountStart::PastPrologue, prologue, cleared, 20},
                          Case{"at home", AccountStart::AtHome, home, cleared, 20}}) {
        const auto snapshot = NewPlayer::Snapshot(100001, "ゲスト", true, plat::DateTime::UtcNow(), c.start);
        std::map<std::string, int> flags;
        for (const auto& p : snapshot.PlayerProperty) flags[p->Name] = p->Value;
        // The maps must match exactly, so an extra flag fails as well as a missing one. The real
        // start expects an empty map.
        EXPECT_EQ(flags, c.flags) << c.what;
        Stages stages;
        for (const auto& q : snapshot.MainQuest) stages.emplace_back(q->StageID, q->IsOpen, q->IsClear);
        // A vector keeps order and duplicates, so the stages must come once each and in ascending
        // order.
        EXPECT_EQ(stages, c.stages) << c.what;
        for (const auto& unit : snapshot.Units) EXPECT_EQ(unit->Level, c.level) << c.what;
    }
}

TEST_F(DemoNewPlayer, HoldsThreeUnitsInEveryParty) {
    const auto snapshot = NewPlayer::Snapshot(100001, "ゲスト", true, plat::DateTime::UtcNow());
    ASSERT_EQ(snapshot.Units.size(), 3u);
    ASSERT_EQ(snapshot.Parties.size(), 3u);
    for (const auto& party : snapshot.Parties) {
        // Parties name their members by serial, not by unit id, so the serials must be those of
        // the units in the same snapshot.
        EXPECT_EQ(party->Unit1, snapshot.Units[0]->UnitSN);
        EXPECT_EQ(party->Unit2, snapshot.Units[1]->UnitSN);
        EXPECT_EQ(party->Unit3, snapshot.Units[2]->UnitSN);
    }
}

TEST_F(DemoNewPlayer, HoldsOneUnitOfEachElementAndTheFirstAreaWithTwoStagesClearedAtHome) {
    NewPlayer::LoadTables("assets/master");
    const auto snapshot = NewPlayer::Snapshot(100001, "ゲスト", true, plat::DateTime::UtcNow(), AccountStart::AtHome);
    std::vector<int> elements;
    for (const auto& unit : snapshot.Units) elements.push_back(ClientUnitData::Instance()->Find(unit->UnitID)->Element);
    // The order counts too: the first unit has element 1, the second 2, the third 3.
    EXPECT_EQ(elements, (std::vector<int>{1, 2, 3}));
    std::vector<std::tuple<int, bool, bool>> stages;
    for (const auto& q : snapshot.MainQuest) stages.emplace_back(q->StageID, q->IsOpen, q->IsClear);
    EXPECT_EQ(stages, (std::vector<std::tuple<int, bool, bool>>{{1, true, true}, {2, true, true}, {3, true, false}}));
}

TEST_F(DemoNewPlayer, SeesCategoryOneOpenAndTheOthersOnceTheirStageIsCleared) {
    const auto now = plat::DateTime::UtcNow();
    struct Case {
        std::vector<std::int32_t> cleared;
        std::map<int, bool> categories;
        std::map<int, bool> quests;
    };
    // Clearing stages 10 and 25 opens category 2 and quest 100003. Category 3 stays shut, and so
    // does quest 100002, because no quest has been cleared.
    const Case cases[] = {
        // Quest 100002 waits for quest 100001, 100003 for stage 25, 100005 for stage 19.
        {{}, {{1, true}, {2, false}, {3, false}}, {{100001, true}, {100002, false}, {100003, false}, {100004, true}}},
        {{10, 25},
         {{1, true}, {2, true}, {3, false}},
         {{100001, true}, {100002, false}, {100003, true}, {100004, true}}},
    };
    for (const auto& c : cases) {
        const auto res = NewPlayer::DailyQuests(c.cleared, now);
        std::map<int, bool> categories, quests;
        for (const auto& category : res.DailyCategoryList) {
            categories[category->CategoryID] = category->IsOpen;
            EXPECT_EQ(category->RemainCount, 3) << "PlayCount plays left";
            EXPECT_FALSE(category->IsClear);
        }
        // Quests the case does not name are skipped. A named quest that is absent from the answer
        // still fails, since the map then comes out shorter than expected.
        for (const auto& quest : res.DailyQuestList)
            if (c.quests.contains(quest->QuestID)) quests[quest->QuestID] = quest->IsOpen;
        // The message gives the number of cleared stages, 0 or 2, which tells the two cases apart.
        EXPECT_EQ(categories, c.categories) << c.cleared.size();
        EXPECT_EQ(quests, c.quests) << c.cleared.size();
    }
}

}  // namespace
