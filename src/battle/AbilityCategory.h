#pragma once

#include <cstdint>
#include <span>

// What an ability row or a buff does. The values are the table's codes; they are not contiguous, and
// AvoidUp to PoisionUp (24 to 26) come after the 150s.
enum class AbilityCategory : int32_t {
    AttackUp = 1,
    DefenceUp = 2,
    SpeedUp = 3,
    MaxHpUp = 4,
    PenetrateUp = 5,
    CriticalUp = 6,
    CriticalRateUp = 7,
    ChangeCTUp = 8,
    ChangeHealUp = 9,
    InstantHeal = 10,
    DamageCutTime = 11,
    DamageCutCount = 12,
    AttackSpeedUp = 13,
    AttributeAttackDamageCutUp = 14,
    Regeneration3Sec = 15,
    RecoverRateUp = 16,
    BattleStartSkillGuageUp = 17,
    SkillGuageCostCut = 18,
    AttackWinDamageUp = 19,
    AttributeProbWinDamageUp = 20,
    AttributeDrawLoseDamageDown = 21,
    AttributeWinDamageUp = 22,
    SkillGuageUp = 23,
    AttributeDrawDamageDown = 27,
    AttributeLoseDamageDown = 28,
    AttributeWinDamageDown = 29,
    CriticalDamageProbUp = 31,
    CriticalDamageUpProbUp_1 = 141,
    CriticalDamageUpProbUp_2 = 142,
    CriticalDamageUpProbUpSpeedDown_1 = 151,
    CriticalDamageUpProbUpSpeedDown_2 = 152,
    CriticalDamageUpProbUpSpeedDown_3 = 153,
    AvoidUp = 24,
    LifeSteelUp = 25,
    PoisionUp = 26,
    CriticalProbabilityUp = 600,
    AbilityGuts = 601,
    AttackDown = 1001,
    AttackSpeedDown = 1002,
    AttackAccDown = 1003,
    PoisonDebuff = 1004,
    StressDebuff = 1006,
    DefenceDown = 1007,
    MaxHpDown = 1008,
    ChangeDisable = 1009,
    Paralysis = 1010,
    EnemySkillProbDown = 1101,
    Attack10ChainDamage = 2001,
    ChangeJankenType = 2011,
    SuperDeadlyDebuffLessEffective = 3001,
    DeadlyAvoid = 3002,
    World_1stParamUp = 3003,
};

// The combatant kinds whose ability total of a category counts; every other kind totals 0.
enum class AbilityHolder : uint8_t { Unit = 1, Trainer = 2, Boss = 4, Enemy = 8 };

struct AbilityCategoryRule {
    AbilityCategory Category;
    uint8_t Totals;  // AbilityHolder bits

    constexpr bool HasTotal(AbilityHolder holder) const { return (Totals & static_cast<uint8_t>(holder)) != 0; }
};

// Every category in declaration order, with the kinds whose totals count.
std::span<const AbilityCategoryRule> AbilityCategoryRules();
// The category's rule; a value outside the enum has no totals.
AbilityCategoryRule AbilityCategoryRuleOf(AbilityCategory category);
