/*
 * Keeps a fixed table that pairs ability categories with a bit mask of the holders that total
 * them. Callers can walk the whole table or ask for one category's rule. The table is constant and
 * built at compile time, so reads need no set-up or locking.
 */
#include "battle/AbilityCategory.h"

#include <algorithm>
#include <array>

namespace {

using C = AbilityCategory;
constexpr uint8_t kNone = 0;
// The casts let the enumerators be joined with | into one byte, which works as a mask only while
// each holder has a bit of its own.
constexpr uint8_t kU = static_cast<uint8_t>(AbilityHolder::Unit);
constexpr uint8_t kT = static_cast<uint8_t>(AbilityHolder::Trainer);
constexpr uint8_t kB = static_cast<uint8_t>(AbilityHolder::Boss);
constexpr uint8_t kE = static_cast<uint8_t>(AbilityHolder::Enemy);
// The normal enemy totals what all three others total.
constexpr uint8_t kUTB = kU | kT | kB | kE;

// A new row needs the array size raised too: too many rows fail to compile, while a size too large
// leaves value-initialised rows at the end. Rows with kNone look up the same as absent ones but
// still appear when the table is walked. kUTB includes the enemy bit although its name doesn't
// show it, whereas kU and kT rows leave the enemy out.
constexpr std::array<AbilityCategoryRule, 52> kRules{{
    {C::AttackUp, kUTB},
    {C::DefenceUp, kUTB},
    {C::SpeedUp, kUTB},
    {C::MaxHpUp, kUTB},
    {C::PenetrateUp, kNone},
    {C::CriticalUp, kNone},
    {C::CriticalRateUp, kNone},
    {C::ChangeCTUp, kNone},
    {C::ChangeHealUp, kNone},
    {C::InstantHeal, kNone},
    {C::DamageCutTime, kUTB},
    {C::DamageCutCount, kNone},
    {C::AttackSpeedUp, kUTB},
    {C::AttributeAttackDamageCutUp, kNone},
    {C::Regeneration3Sec, kNone},
    {C::RecoverRateUp, kUTB},
    {C::BattleStartSkillGuageUp, kUTB},
    {C::SkillGuageCostCut, kUTB},
    {C::AttackWinDamageUp, kNone},
    {C::AttributeProbWinDamageUp, kNone},
    {C::AttributeDrawLoseDamageDown, kNone},
    {C::AttributeWinDamageUp, kNone},
    {C::SkillGuageUp, kUTB},
    {C::AttributeDrawDamageDown, kNone},
    {C::AttributeLoseDamageDown, kNone},
    {C::AttributeWinDamageDown, kNone},
    {C::CriticalDamageProbUp, kNone},
    {C::CriticalDamageUpProbUp_1, kU},
    {C::CriticalDamageUpProbUp_2, kU},
    {C::CriticalDamageUpProbUpSpeedDown_1, kNone},
    {C::CriticalDamageUpProbUpSpeedDown_2, kNone},
    {C::CriticalDamageUpProbUpSpeedDown_3, kNone},
    {C::AvoidUp, kUTB},
    {C::LifeSteelUp, kUTB},
    {C::PoisionUp, kNone},
    {C::CriticalProbabilityUp, kUTB},
    {C::AbilityGuts, kUTB},
    {C::AttackDown, kNone},
    {C::AttackSpeedDown, kNone},
    {C::AttackAccDown, kNone},
    {C::PoisonDebuff, kNone},
    {C::StressDebuff, kNone},
    {C::DefenceDown, kNone},
    {C::MaxHpDown, kNone},
    {C::ChangeDisable, kNone},
    {C::Paralysis, kNone},
    {C::EnemySkillProbDown, kT},
    {C::Attack10ChainDamage, kNone},
    {C::ChangeJankenType, kNone},
    {C::SuperDeadlyDebuffLessEffective, kU},
    {C::DeadlyAvoid, kU},
    {C::World_1stParamUp, kU},
}};

}  // namespace

// The span views static storage, so it stays valid for the whole run and follows the order of the
// rows.
std::span<const AbilityCategoryRule> AbilityCategoryRules() {
    return kRules;
}

// Scans from the front, so the first row would win if a category were listed twice. A category
// without a row comes back with itself and an empty mask, which a caller can't tell from a listed
// kNone row; EnemySkillProbDown, for example, yields kT alone.
AbilityCategoryRule AbilityCategoryRuleOf(AbilityCategory category) {
    auto it = std::find_if(kRules.begin(), kRules.end(), [&](const auto& rule) { return rule.Category == category; });
    return it != kRules.end() ? *it : AbilityCategoryRule{category, kNone};
}
