/*
 * Decides how several buffs of one category become a single number. Two lookup tables, one for
 * party units and one for trainers and bosses, give the rule for a category, and CombineBuffValues
 * applies it to the values the caller collected. Nothing here sees the buffs themselves, so order
 * and charges remain the caller's concern.
 */
#include "battle/BuffTotalRule.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using C = AbilityCategory;
using R = BuffTotalRule;

// The size is written out, so a new rule needs the count raised with it or the table does not
// compile.
constexpr std::array<std::pair<C, R>, 24> kUnitRules{{
    {C::AttackUp, R::Sum},
    {C::DefenceUp, R::Sum},
    {C::DamageCutTime, R::Sum},
    {C::AttackSpeedUp, R::Sum},
    {C::Regeneration3Sec, R::Sum},
    {C::AttackWinDamageUp, R::Sum},
    {C::DamageCutCount, R::SumUsingCharges},
    {C::AttributeDrawLoseDamageDown, R::ProductOfPercent},
    {C::AttributeWinDamageUp, R::OnePlusLastPercent},
    {C::AttributeDrawDamageDown, R::OnePlusLastPercent},
    {C::AttributeLoseDamageDown, R::OnePlusLastPercent},
    {C::AttributeWinDamageDown, R::OnePlusLastPercent},
    {C::CriticalDamageUpProbUp_1, R::LastPercent},
    {C::CriticalDamageUpProbUpSpeedDown_1, R::LastPercent},
    {C::CriticalDamageUpProbUp_2, R::Sum},
    {C::CriticalDamageUpProbUpSpeedDown_2, R::Sum},
    {C::CriticalDamageUpProbUpSpeedDown_3, R::Sum},
    {C::AttackDown, R::Sum},
    {C::AttackSpeedDown, R::Sum},
    {C::AttackAccDown, R::Sum},
    {C::StressDebuff, R::Sum},
    {C::DefenceDown, R::Sum},
    {C::MaxHpDown, R::Sum},
    {C::Paralysis, R::Sum},
}};

// DamageCutCount is absent, so such buffs total 0 on an enemy.
constexpr std::array<C, 11> kEnemySums{
    C::AttackUp,   C::DefenceUp,       C::DamageCutTime, C::AttackSpeedUp, C::Regeneration3Sec,   C::AttackWinDamageUp,
    C::AttackDown, C::AttackSpeedDown, C::AttackAccDown, C::DefenceDown,   C::EnemySkillProbDown,
};

}  // namespace

BuffTotalRule UnitBuffTotalRule(AbilityCategory category) {
    auto it =
        std::find_if(kUnitRules.begin(), kUnitRules.end(), [&](const auto& rule) { return rule.first == category; });
    return it != kUnitRules.end() ? it->second : R::None;
}

BuffTotalRule EnemyBuffTotalRule(AbilityCategory category) {
    return std::find(kEnemySums.begin(), kEnemySums.end(), category) != kEnemySums.end() ? R::Sum : R::None;
}

float CombineBuffValues(BuffTotalRule rule, std::span<const float> values) {
    // Also keeps values.back() below from being called on an empty span.
    if (values.empty()) return 0.0f;
    switch (rule) {
        case R::Sum:
        case R::SumUsingCharges: {
            float sum = 0.0f;
            for (float v : values) sum += v;
            return sum;
        }
        case R::ProductOfPercent: {
            float product = 1.0f;
            // Values 80 and 50 give 0.8 * 0.5 = 0.4.
            for (float v : values) product *= v / 100.0f;
            return product;
        }
        case R::OnePlusLastPercent:
            // The latest buff wins: 10 followed by 25 gives 1.25, and LastPercent gives 0.25 for
            // the same list.
            return 1.0f + values.back() / 100.0f;
        case R::LastPercent:
            return values.back() / 100.0f;
        case R::None:
            break;
    }
    return 0.0f;
}
