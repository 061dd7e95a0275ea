/*
 * Checks the enemy master tables, above all how a boss attack sequence is ordered and stepped
 * through. The fixture loads one set of boss attack rows for every test, and the tests add the
 * other tables they need. Boss sequences and personalities throw when their key is unknown, while
 * the simpler scans return null, so callers must handle the two kinds differently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "data/master/ClientBossAttackData.h"
#include "data/master/ClientBossSpecialSkillRateData.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "data/master/ClientEnemyLevelData.h"
#include "data/master/ClientEnemyLevelStatusData.h"
#include "data/master/ClientEnemyPersonalityData.h"
#include "data/master/ClientEnemyPersonalityDetaileData.h"
#include "data/master/ClientTrainerData.h"
#include "data/master/MasterError.h"
#include "tests/support/MasterFixture.h"

namespace {

class EnemyTables : public MasterTest {
  protected:
    void SetUp() override {
        MasterTest::SetUp();
        // Sequence 1 stored out of order with two rows on step 2; sequence 2 has a gap after step 1.
        LoadRows<ClientEnemyBossAttackData>({
            {{"BossAttackID", 1}, {"BuffCount", 3}, {"AbilityID", 13}},
            {{"BossAttackID", 1}, {"BuffCount", 2}, {"AbilityID", 12}},
            {{"BossAttackID", 2}, {"BuffCount", 1}, {"AbilityID", 21}},
            {{"BossAttackID", 1}, {"BuffCount", 1}, {"AbilityID", 11}},
            {{"BossAttackID", 1}, {"BuffCount", 2}, {"AbilityID", 22}},
            {{"BossAttackID", 2}, {"BuffCount", 3}, {"AbilityID", 23}},
        });
    }
};

// Reduces rows to their ability IDs, which are unique in the fixture and so identify the exact row
// and its position.
std::vector<int> Abilities(const std::vector<const ClientEnemyBossAttackData::Data*>& rows) {
    std::vector<int> ids;
    for (const auto* row : rows) ids.push_back(row->AbilityID);
    return ids;
}

TEST_F(EnemyTables, ABossSequenceIsSortedByStepAndStable) {
    // Steps run 1, 2, 2, 3. Abilities 12 and 22 share step 2 and keep their asset order, which an
    // unstable sort would not guarantee.
    EXPECT_EQ(Abilities(ClientEnemyBossAttackData::Instance()->Find(1)), (std::vector<int>{11, 12, 22, 13}));
    EXPECT_EQ(Abilities(ClientEnemyBossAttackData::Instance()->Find(2)), (std::vector<int>{21, 23}));
    EXPECT_THROW((void)ClientEnemyBossAttackData::Instance()->Find(3), MasterLookupError);
    // Asking for a step as well gives the first row on it in asset order, and null when the
    // sequence exists but the step does not.
    EXPECT_EQ(ClientEnemyBossAttackData::Instance()->Find(1, 2)->AbilityID, 12);
    EXPECT_EQ(ClientEnemyBossAttackData::Instance()->Find(1, 4), nullptr);
}

// One call of FindNext: the sequence, the ability just used, and the ability expected to follow.
struct NextStep {
    int sequence;
    int ability;
    int next;  // 0: null
};

// The next row is found by step number, not by position in the sorted list: take the step of the
// given ability, add one, and give the first row there. From 12 on step 2 that is step 3, ability
// 13, although 22 is its neighbour in the list. In sequence 2, ability 21 is on step 1 and step 2
// is missing, so the result is null and not 23.
TEST_F(EnemyTables, FindNextStaysOnTheLastStepAndGivesNothingOnAGap) {
    const NextStep cases[] = {
        {1, 11, 12},  // step 1 -> the first row of step 2 in asset order
        {1, 22, 13},  // the other row of step 2 -> step 3, though the sorted list puts 13 next anyway
        {1, 12, 13},  // sorted list puts 22 next, but the rule asks for step 3
        {1, 13, 13},  // the last step gives itself again
        {2, 21, 0},   // no step 2 in sequence 2
        {2, 23, 23},
    };
    for (const NextStep& c : cases) {
        // Names the sequence and ability in a failure message, since all cases share the same
        // assertions.
        SCOPED_TRACE(testing::Message() << c.sequence << "/" << c.ability);
        const auto next = ClientEnemyBossAttackData::Instance()->FindNext(c.sequence, c.ability);
        if (c.next == 0) {
            EXPECT_EQ(next, nullptr);
        } else {
            ASSERT_TRUE(next);
            EXPECT_EQ(next->AbilityID, c.next);
        }
    }
    // Ability 21 exists, but only in sequence 2, so searching sequence 1 for it throws. An unknown
    // sequence throws as well; null is kept for a gap.
    EXPECT_THROW((void)ClientEnemyBossAttackData::Instance()->FindNext(1, 21), MasterLookupError);
    EXPECT_THROW((void)ClientEnemyBossAttackData::Instance()->FindNext(9, 11), MasterLookupError);
}

TEST_F(EnemyTables, PersonalityLookupsLogBeforeTheyFail) {
    LoadRows<ClientEnemyPersonalityData>({{{"PersonalityID", 4}, {"Personality", 1}},
                                          {{"PersonalityID", 5}, {"Personality", 3}},
                                          {{"PersonalityID", 4}, {"Personality", 2}}});
    LoadRows<ClientEnemyPersonalityDetaileData>({{{"PersonalityID", 1}, {"Type", 1}, {"Attack", 0.5}}});

    const auto& group = ClientEnemyPersonalityData::Instance()->Find(4);
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[1]->Personality, 2);
    // The same address from a second call shows that the lookup returns a reference to the stored
    // group, not a fresh list.
    EXPECT_EQ(&group, &ClientEnemyPersonalityData::Instance()->Find(4));
    EXPECT_EQ(ClientEnemyPersonalityDetaileData::Instance()->Find(1)[0]->Attack, 0.5f);
    // Two, because each of the two lookups of 4 above logs its own line; adding another call
    // changes this count.
    EXPECT_EQ(log_.Count(plat::log::Level::Info, "Personality : 4"), 2);

    EXPECT_THROW((void)ClientEnemyPersonalityData::Instance()->Find(6), MasterLookupError);
    EXPECT_THROW((void)ClientEnemyPersonalityDetaileData::Instance()->Find(7), MasterLookupError);
    // The line is there even though the lookup threw, so the ID is logged before the search fails.
    // Both tables use the same wording, which is why the two failing IDs differ.
    EXPECT_EQ(log_.Count(plat::log::Level::Info, "Personality : 6"), 1);
    EXPECT_EQ(log_.Count(plat::log::Level::Info, "Personality : 7"), 1);
}

TEST_F(EnemyTables, TheEnemyLevelLookupAlwaysGivesZeros) {
    // The loaded row matches type 1, level 1 with values of 5, so the zeros below do not come from
    // missing data.
    ClientEnemyLevelData::LoadText(R"([{"ParamType": 1, "Level": 1, "Hp": 5, "Attack": 5, "Defence": 5}])");
    for (int level : {0, 1, 50}) {
        const auto values = ClientEnemyLevelData::Instance()->Find(1, level);
        EXPECT_EQ(values.Hp, 0.0f);
        EXPECT_EQ(values.Attack, 0.0f);
        EXPECT_EQ(values.Defence, 0.0f);
    }
}

TEST_F(EnemyTables, EveryLoadOfTheGrowthRatesClearsTheClassIndex) {
    // The index is static and filled by hand here, before the load, so that the load has something
    // to clear.
    ClientEnemyLevelStatusData::dic[{1, 2}] = {3, 4};
    LoadRows<ClientEnemyLevelStatusData>({{{"EnemyLevelStatusID", 7}, {"AttackRate", 0.05}}});
    EXPECT_TRUE(ClientEnemyLevelStatusData::dic.empty());
    EXPECT_EQ(ClientEnemyLevelStatusData::Instance()->Find(7)->AttackRate, 0.05f);
}

TEST_F(EnemyTables, TrainerBossAndAttackAiScansGiveTheEarlierRowOrNull) {
    // Two rows share stage 3; the scan must stop at the first, "Kelvo", and never reach "later".
    LoadRows<ClientTrainerData>({{{"StageID", 3}, {"Name", "Kelvo"}, {"IsLife", true}, {"LifeCheck", 0.3}},
                                 {{"StageID", 3}, {"Name", "later"}}});
    LoadRows<ClientBossAttackData>({{{"EnemyID", 1101}, {"Attack1", 1.2}, {"Ext1Speed", 5.0}}});
    LoadRows<ClientBossSpecialSkillRateData>({{{"SpecialSkillRateID", 1}, {"Type", 1}, {"Arg1", 50}}});
    LoadRows<ClientEnemyAttackAIData>({{{"AttackAI_ID", 2}, {"Rate2", 0.0}, {"Rate3", 1.0}}});

    EXPECT_EQ(ClientTrainerData::Instance()->Find(3)->Name, "Kelvo");
    EXPECT_EQ(ClientTrainerData::Instance()->Find(3)->LifeCheck, 0.3f);
    EXPECT_EQ(ClientTrainerData::Instance()->Find(4), nullptr);
    EXPECT_EQ(ClientBossAttackData::Instance()->Find(1101)->Ext1Speed, 5.0f);
    EXPECT_EQ(ClientBossAttackData::Instance()->Find(1102), nullptr);
    EXPECT_EQ(ClientBossSpecialSkillRateData::Instance()->Find(1)->Arg1, 50);
    EXPECT_EQ(ClientEnemyAttackAIData::Instance()->Find(2)->Rate3, 1.0f);
    // The ID 0 has no row and gives null like any other unknown ID, without throwing.
    EXPECT_EQ(ClientEnemyAttackAIData::Instance()->Find(0), nullptr);
}

}  // namespace
