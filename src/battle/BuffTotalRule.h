#pragma once

#include <span>

#include "battle/AbilityCategory.h"

// How the buffs of one category on one combatant combine into its total.
enum class BuffTotalRule {
    None,              // no rule: the total is 0
    Sum,               // sum of Value
    SumUsingCharges,   // sum of Value; each buff counted uses one charge
    ProductOfPercent,  // product of Value / 100, from 1
    OnePlusLastPercent,
    LastPercent,
};

// A party unit's rule for the category.
BuffTotalRule UnitBuffTotalRule(AbilityCategory category);
// A trainer's or boss's rule for the category: a plain sum or nothing.
BuffTotalRule EnemyBuffTotalRule(AbilityCategory category);

// Combines the values of one category's buffs, in collection order, by the rule. No buffs give 0
// whatever the rule, also for the rules that start from 1. Charges are the caller's to use.
float CombineBuffValues(BuffTotalRule rule, std::span<const float> values);
