/*
 * Checks how PassiveManager turns the player's learned skill-tree nodes into battle bonuses. A
 * test fills the static UserManager::SkillTree, Init follows the records through
 * ClientSkillTreeData to rows of ClientPassiveData, and the getters then add up values of those
 * rows as the registered FakeSituation permits. Completion bonuses take another path: they come
 * from the tree records themselves and need neither Init nor a situation. The expected sums can be
 * traced back to the values in kMainPassives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/inn/passives/PassiveFixture.h"

namespace {

using plat::log::Level;

// Keeps the list order, so comparing the result also catches reordered or duplicated rows.
std::vector<int32_t> PassiveIDs(const PassiveManager& manager) {
    std::vector<int32_t> ids;
    for (const auto* row : manager.list) ids.push_back(row->PassiveID);
    return ids;
}

TEST_F(PassiveTest, InitCollectsTheLearnedNodesInRecordOrderSkippingLevelZeroAndRebuildsWhenCalledAgain) {
    EXPECT_TRUE(manager->list.empty()) << "nothing before Init";
    SetTree({Learn(201), {1, 131, 0}, LearnSecond(131), Learn(21), {2, 3, 0}, Learn(131)});
    // The null lands between the level-zero record and the second row of 131. Init has to step
    // over it without a warning, as the last check of this test shows.
    UserManager::SkillTree.insert(UserManager::SkillTree.begin() + 2, nullptr);

    manager->Init();  // with no situation registered: set-up asks nothing of the battle
    const std::vector<int32_t> expected = {1201, 2131, 1021, 1131};
    EXPECT_EQ(PassiveIDs(*manager), expected);
    // kMainPassives has 33 entries, so index 33 is the first of kSecondPassives, row 2131.
    // Comparing addresses shows that the list points into the table, so the table must stay loaded
    // while the list is used.
    EXPECT_EQ(manager->list[1], &ClientPassiveData::Instance()->list[33]) << "the table's own row";

    // A rebuild that appended would give eight IDs here instead of four.
    manager->Init();
    EXPECT_EQ(PassiveIDs(*manager), expected);
    EXPECT_TRUE(Log().Lines(Level::Warning).empty());
}

TEST_F(PassiveTest, ANodeWithoutItsTreeRowOrPassiveRowIsLeftOutWithAWarningAndTheOthersStay) {
    // No fixture passive has ID 7777, so node (4, 2, 3) is found but fails at the second lookup,
    // while (3, 5, 2) already fails at the first.
    LoadRows<ClientSkillTreeData>({NodeRow(1, 131, 1, 1131), NodeRow(1, 21, 1, 1021), NodeRow(4, 2, 3, 7777)});
    SetTree({Learn(131), {3, 5, 2}, {4, 2, 3}, Learn(21)});

    manager->Init();
    EXPECT_EQ(PassiveIDs(*manager), (std::vector<int32_t>{1131, 1021}));
    EXPECT_EQ(Log().Lines(Level::Warning),
              (std::vector<std::string>{
                  "PassiveManager: learned node category 3 id 5 level 2 has no ClientSkillTreeData row; left out",
                  "PassiveManager: learned node category 4 id 2 level 3 gives passive 7777, which has no "
                  "ClientPassiveData row; left out"}));
    manager->RegisterSituation(situation);
    situation->Living(1);
    // One living unit meets the condition of code 131, giving 1 + 59 / 100. Code 21 then adds its
    // 15 without a condition.
    EXPECT_FLOAT_EQ(manager->AttackUp(), 1.59f);
    EXPECT_EQ(manager->SkillGuageUp(), 15);
}

TEST_F(PassiveTest, WithoutTheTablesEveryLearnedNodeIsLeftOutWithAWarning) {
    // SetUp has already loaded the fixture tables, so they have to go again before Init.
    UnloadAllMasterTables();
    SetTree({Learn(131), Complete(3)[0]});

    manager->Init();
    EXPECT_TRUE(manager->list.empty());
    EXPECT_EQ(Log().Lines(Level::Warning).size(), 2u);
    EXPECT_EQ(manager->AttackUp(), 1.0f);
}

TEST_F(PassiveTest, GetGivesTheFirstLearnedRowOfACodeForTheSkillsAndNullForOneNotLearned) {
    SetTree({Learn(222), Learn(231), LearnSecond(42), Learn(42)});
    manager->Init();

    ASSERT_TRUE(manager->Get(222));
    EXPECT_EQ(manager->Get(222)->Value2, 500002);
    EXPECT_EQ(manager->Get(PassiveCategory::BuffRateUp_JudgmentSevere_50Per)->PassiveID, 1231);
    // LearnSecond(42) stands before Learn(42) in the tree, so 2042 wins over 1042: record order
    // decides, not the ID.
    EXPECT_EQ(manager->Get(PassiveCategory::RecoverRate_AllAlive_GutsAtOnce)->PassiveID, 2042);
    EXPECT_FALSE(manager->Get(PassiveCategory::AttackUp_SkillMaxCombo));
    EXPECT_FALSE(manager->Get(0));
}

TEST_F(PassiveTest, CategoryCompleteNeedsExactlyFiveRecordsOfTheCategoryAtLevelFour) {
    // Category 2 has four records at level 4 and one at 3; category 3 has six at level 4, one too
    // many. Category 4 has no fixture node rows and still counts as complete, so the check rests
    // on the records alone.
    SetTree(Tree({Complete(1), Complete(2, 3), Complete(3), {{3, 6, 4}}, Complete(4)}));
    EXPECT_TRUE(manager->CategoryComplete(1));
    EXPECT_FALSE(manager->CategoryComplete(2));
    EXPECT_FALSE(manager->CategoryComplete(3));
    EXPECT_TRUE(manager->CategoryComplete(4));
    EXPECT_FALSE(manager->CategoryComplete(5));
}

// A getter called before set-up's Init must neither fail nor give a learned value.
TEST_F(PassiveTest, BeforeInitOnlyTheCompletionBonusesActWithOrWithoutASituation) {
    SetTree(Tree({Complete(1), Complete(2), Complete(3), {Learn(131), Learn(21), Learn(42), Learn(231)}}));
    auto expectOnlyCompletionBonuses = [&] {
        EXPECT_EQ(manager->AttackUp(), 1.0f);
        EXPECT_EQ(manager->AttackSpeedUp(), 0.1f);
        EXPECT_EQ(manager->DamageCutUp(), 0.0f);
        EXPECT_EQ(manager->SkillGuageRateUp(), 1.0f);
        EXPECT_EQ(manager->RecoverUp(), 1.0f);
        EXPECT_EQ(manager->DamageTakenUp(), 0.0f);
        EXPECT_EQ(manager->DieHard(), 0.0f);
        EXPECT_EQ(manager->SkillGuageUp(), 20.0f);
        EXPECT_EQ(manager->HpMaxUp(), 0.1f);
        EXPECT_EQ(manager->SkillValueRateUp(), 1.0f);
    };
    {
        SCOPED_TRACE("no situation");
        expectOnlyCompletionBonuses();
    }
    manager->RegisterSituation(situation);
    // One living unit would raise AttackUp to 1.59 if Init had collected 131; the expected value
    // stays 1.0.
    situation->Living(1);
    situation->timeLeft = 5.0f;
    {
        SCOPED_TRACE("a situation that meets the conditions");
        expectOnlyCompletionBonuses();
    }
    // The getters must not have filled the list on their own.
    EXPECT_TRUE(manager->list.empty());
}

TEST_F(PassiveTest, WithoutASituationNoConditionHoldsAndTheMissingOneIsLoggedOnce) {
    SetTree(Tree({Complete(2),
                  {Learn(131), Learn(132), Learn(111), Learn(12), Learn(1), Learn(2), Learn(41), Learn(142), Learn(201),
                   Learn(211), Learn(21), Learn(42), Learn(231)}}));
    manager->Init();

    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(manager->AttackUp(), 1.0f);
        EXPECT_EQ(manager->AttackSpeedUp(), 0.1f) << "the completion bonus only";
        EXPECT_EQ(manager->DamageCutUp(), 0.0f);
        EXPECT_EQ(manager->SkillGuageRateUp(), 1.0f);
        EXPECT_EQ(manager->RecoverUp(), 1.0f);
        EXPECT_EQ(manager->DamageTakenUp(), 0.0f);
    }
    // The passives that ask nothing of the battle still act.
    EXPECT_EQ(manager->DieHard(), 0.1f);
    // The 0.1 above is Value2 of code 42, 10 / 100. Here 15 is Value1 of code 21, and 2.03 below
    // is 1 + 103 / 100 from code 231.
    EXPECT_EQ(manager->SkillGuageUp(), 15.0f);
    EXPECT_FLOAT_EQ(manager->SkillValueRateUp(), 2.03f);
    EXPECT_EQ(Log().Count(Level::Warning,
                          "PassiveManager: no battle situation is registered; only the completion bonuses apply"),
              1);
}

TEST_F(PassiveTest, AChangedBattleBetweenTwoCallsChangesTheResult) {
    SetTree({Learn(131), Learn(132), Learn(201), Learn(111), Learn(102)});
    manager->Init();
    manager->RegisterSituation(situation);

    EXPECT_EQ(manager->AttackUp(), 1.0f);
    situation->Living(2);
    EXPECT_EQ(manager->AttackUp(), 1.0f + 61.0f / 100.0f);
    situation->Living(1);
    situation->unitToEnemy = IBattleSituation::WeaknessState::Good;
    // 131 and 201 act together while 132 drops out. The comparison is exact, so the integers are
    // added before the division; dividing term by term could round differently.
    EXPECT_EQ(manager->AttackUp(), 1.0f + (59.0f + 73.0f) / 100.0f);

    EXPECT_EQ(manager->AttackSpeedUp(), 0.0f);
    situation->timeLeft = 9.9f;
    // Both values of code 111 count at 9.9 seconds left, and neither did at 120.
    EXPECT_EQ(manager->AttackSpeedUp(), (29.0f + 31.0f) / 100.0f);

    EXPECT_EQ(manager->DamageCutUp(), 0.0f);
    situation->activeHpRate = 0.1f;
    EXPECT_EQ(manager->DamageCutUp(), 23.0f / 100.0f);
    situation->activeHpRate = 0.9f;
    EXPECT_EQ(manager->DamageCutUp(), 0.0f);
}

}  // namespace
