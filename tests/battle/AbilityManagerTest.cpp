/*
 * Checks how AbilityManager totals a combatant's ability rows and how it turns an ability ID into
 * a buff on a unit. The tests on totals fill the combatants by hand, so the expected sums can be
 * read off the rows; the buff test loads a master row instead.
 */
#include <gtest/gtest.h>

#include "battle/AbilityManager.h"
#include "data/master/MasterError.h"
#include "tests/battle/BattleRulesFixture.h"

namespace {

using battle_test::BattleRulesFixture;
using C = AbilityCategory;

class AbilityManagerTest : public BattleRulesFixture {};

TEST_F(AbilityManagerTest, TotalsCountStandingRowsWhileThePresenceTestCountsEveryRow) {
    auto unit = MakeActiveUnit(1);
    unit->Abilities = {AbilityRow(C::AttackUp, 10), AbilityRow(C::AttackUp, 5), AbilityRow(C::AttackUp, 50, 2),
                       AbilityRow(C::CriticalProbabilityUp, 30, 2), AbilityRow(C::PenetrateUp, 40)};
    // The AttackUp row of 50, built with a third argument of 2, stays out: 10 + 5 = 15, not 65.
    EXPECT_EQ(AbilityManager::GetUnitValue(*unit, C::AttackUp), 15.0f);
    EXPECT_TRUE(AbilityManager::CheckAbility(*unit, C::AttackUp));
    EXPECT_TRUE(AbilityManager::CheckAbility(*unit, C::CriticalProbabilityUp));
    EXPECT_EQ(AbilityManager::GetUnitValue(*unit, C::CriticalProbabilityUp), 0.0f);
    // A row is present, but units have no total for PenetrateUp, so its 40 does not show.
    EXPECT_EQ(AbilityManager::GetUnitValue(*unit, C::PenetrateUp), 0.0f);
    EXPECT_FALSE(AbilityManager::CheckAbility(*unit, C::DefenceUp));
    EXPECT_EQ(AbilityManager::GetUnitValue(*unit, C::DefenceUp), 0.0f);
}

TEST_F(AbilityManagerTest, EachCombatantKindTotalsOnlyItsOwnCategories) {
    const std::vector<ClientAbilityData::Data> rows = {
        AbilityRow(C::EnemySkillProbDown, 7), AbilityRow(C::EnemySkillProbDown, 8),
        AbilityRow(C::SuperDeadlyDebuffLessEffective, 20), AbilityRow(C::SuperDeadlyDebuffLessEffective, 30),
        AbilityRow(C::AttackUp, 4)};
    auto unit = MakeActiveUnit(1);
    unit->Abilities = rows;
    // GetTrainerValue and GetBossValue take no combatant, so the rows must sit on the active ones.
    MakeActiveTrainer(1)->Abilities = rows;
    MakeActiveBoss(1)->Abilities = rows;
    const struct {
        C Category;
        float Unit, Trainer, Boss;
    } cases[] = {
        {C::EnemySkillProbDown, 0, 15, 0},
        {C::SuperDeadlyDebuffLessEffective, 50, 0, 0},
        {C::AttackUp, 4, 4, 4},
    };
    for (auto c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Category));
        EXPECT_EQ(AbilityManager::GetUnitValue(*unit, c.Category), c.Unit);
        EXPECT_EQ(AbilityManager::GetTrainerValue(c.Category), c.Trainer);
        EXPECT_EQ(AbilityManager::GetBossValue(c.Category), c.Boss);
    }
}

TEST_F(AbilityManagerTest, AddingAnAbilityRaisesTheUnitsBuffOfThatIdOrAppendsABareOne) {
    LoadRows<ClientAbilityData>({{{"AbilityID", 5}, {"Category", 1}, {"Value", 10.0}, {"KeepValue", 8}}});
    auto unit = MakeActiveUnit(1);
    AbilityManager::Add(*unit, 5);
    ASSERT_EQ(unit->Buffs.Count(), 1);
    EXPECT_EQ(unit->Buffs[0]->Value, 10.0f);
    EXPECT_EQ(unit->Buffs[0]->Time, 8.0f);
    // The new buff takes Value and, from KeepValue, its Time; Category stays 0 though the row says
    // 1.
    EXPECT_EQ(unit->Buffs[0]->Category, 0);
    // Lowered so that a refresh can be told from an addition: the second Add brings Value to 10 +
    // 10 = 20 but Time back to 8, not to 9.
    unit->Buffs[0]->Time = 1.0f;
    AbilityManager::Add(*unit, 5);
    ASSERT_EQ(unit->Buffs.Count(), 1);
    EXPECT_EQ(unit->Buffs[0]->Value, 20.0f);
    EXPECT_EQ(unit->Buffs[0]->Time, 8.0f);
    // An ID without a master row throws and leaves the buff list as it was.
    EXPECT_THROW(AbilityManager::Add(*unit, 6), MasterLookupError);
    EXPECT_EQ(unit->Buffs.Count(), 1);
}

}  // namespace
