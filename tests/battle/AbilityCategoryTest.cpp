/*
 * Pins the tables that decide which ability and buff values are totalled, and how. The first two
 * tests look up the ability rules by category and holder. The last two take a buff category to its
 * BuffTotalRule, once for units and once for enemies; for units the values are also run through
 * CombineBuffValues.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/AbilityCategory.h"
#include "battle/BuffTotalRule.h"

namespace {

using C = AbilityCategory;
using H = AbilityHolder;

TEST(AbilityCategory, HasFiftyTwoDistinctCodesInDeclarationOrder) {
    auto rules = AbilityCategoryRules();
    // ASSERT rather than EXPECT, because the indexes 31 and 32 below need a table of that size.
    ASSERT_EQ(rules.size(), 52u);
    std::set<int> codes;
    for (const auto& rule : rules) codes.insert(static_cast<int>(rule.Category));
    // A set drops repeats, so 52 entries left means no code occurs twice.
    EXPECT_EQ(codes.size(), 52u);
    EXPECT_EQ(rules.front().Category, C::AttackUp);
    EXPECT_EQ(rules[31].Category, C::CriticalDamageUpProbUpSpeedDown_3);
    EXPECT_EQ(rules[32].Category, C::AvoidUp);
    EXPECT_EQ(rules.back().Category, C::World_1stParamUp);
}

TEST(AbilityCategory, TotalsCountOnlyForTheKindsListedForEachCategory) {
    const struct {
        C Category;
        bool Unit, Trainer, Boss;
    } cases[] = {
        {C::AttackUp, true, true, true},
        {C::DamageCutTime, true, true, true},
        {C::CriticalProbabilityUp, true, true, true},
        {C::AvoidUp, true, true, true},
        {C::PenetrateUp, false, false, false},
        {C::DamageCutCount, false, false, false},
        {C::AttackDown, false, false, false},
        {C::CriticalDamageUpProbUp_1, true, false, false},
        {C::EnemySkillProbDown, false, true, false},
        {C::SuperDeadlyDebuffLessEffective, true, false, false},
        {C::DeadlyAvoid, true, false, false},
        {static_cast<C>(9999), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Category));
        // The last case, 9999, expects the lookup to return a rule with no totals instead of
        // failing.
        auto rule = AbilityCategoryRuleOf(c.Category);
        EXPECT_EQ(rule.HasTotal(H::Unit), c.Unit);
        EXPECT_EQ(rule.HasTotal(H::Trainer), c.Trainer);
        EXPECT_EQ(rule.HasTotal(H::Boss), c.Boss);
    }
}

TEST(BuffTotalRule, CombinesEachCategorysValuesByItsRule) {
    const struct {
        const char* Name;
        C Category;
        std::vector<float> Values;
        float Total;
    } cases[] = {
        {"attack buffs add up", C::AttackUp, {10, 15}, 25.0f},
        {"the last AttributeWinDamageUp counts", C::AttributeWinDamageUp, {10, 30}, 1.3f},
        {"draw-or-lose cuts multiply", C::AttributeDrawLoseDamageDown, {50, 50}, 0.25f},
        {"an absent AttributeWinDamageUp is 0, not 1", C::AttributeWinDamageUp, {}, 0.0f},
        {"an absent draw-or-lose cut is 0, not 1", C::AttributeDrawLoseDamageDown, {}, 0.0f},
        {"the last critical-damage buff as a fraction", C::CriticalDamageUpProbUp_1, {40, 20}, 0.2f},
        {"critical chance buffs add up", C::CriticalDamageUpProbUpSpeedDown_3, {3, 4}, 7.0f},
        {"debuffs add up", C::Paralysis, {1, 2}, 3.0f},
        {"a category without a rule", C::PenetrateUp, {10}, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // AttributeWinDamageUp with {10, 30} keeps 30 and gives 1 + 30/100 = 1.3; the two cuts of
        // 50 give 0.5 * 0.5 = 0.25; {40, 20} keeps 20 and gives 0.2. Empty lists give 0 even where
        // the rule multiplies.
        EXPECT_FLOAT_EQ(CombineBuffValues(UnitBuffTotalRule(c.Category), c.Values), c.Total);
    }
    // Only the choice of rule is checked here; no values are combined for it.
    EXPECT_EQ(UnitBuffTotalRule(C::DamageCutCount), BuffTotalRule::SumUsingCharges);
}

TEST(BuffTotalRule, TrainersAndBossesOnlySumTheirListedCategories) {
    for (C summed :
         {C::AttackUp, C::DefenceUp, C::DamageCutTime, C::AttackSpeedUp, C::Regeneration3Sec, C::AttackWinDamageUp,
          C::AttackDown, C::AttackSpeedDown, C::AttackAccDown, C::DefenceDown, C::EnemySkillProbDown})
        EXPECT_EQ(EnemyBuffTotalRule(summed), BuffTotalRule::Sum) << static_cast<int>(summed);
    // DamageCutCount, AttributeWinDamageUp and Paralysis do have a rule for units, so this also
    // catches the unit table being used for enemies.
    for (C none : {C::DamageCutCount, C::AttributeWinDamageUp, C::StressDebuff, C::Paralysis})
        EXPECT_EQ(EnemyBuffTotalRule(none), BuffTotalRule::None) << static_cast<int>(none);
}

}  // namespace
