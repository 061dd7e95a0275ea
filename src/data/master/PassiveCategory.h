#pragma once

#include <cstdint>

// The effect code of a passive row (`ClientPassiveData::Data::Category`). Rows keep the asset's int
// as it stands: a code without a member, or one that no reader looks at, has no effect.
enum class PassiveCategory : int32_t {
    SkillGuageRateUp_TotalHp80Per = 1,
    SkillGuageRateUp_TotalHp70Per = 2,
    AttackSpeedUp_ProperLevelHigher = 11,
    AttackSpeedUp_ProperLevelSameHigher = 12,
    SkillGuageUp_BattleStart = 21,
    DamageCut_LoseRPS = 31,
    RecoverRate_AllAlive = 41,
    RecoverRate_AllAlive_GutsAtOnce = 42,
    DamageCut_Hp25PerLess = 101,
    DamageCut_Hp33PerLess = 102,
    AttackSpeedUp_RemainTime30SecLess = 111,
    AttackSpeedUp_RemainTime30SecAnd10SecLess = 112,
    SkillGuageRateUp_ProperLevelLower = 121,
    SkillGuageRateUp_ProperLevelLower_AddGuage = 122,
    AttackUp_RemainUnitOne = 131,
    AttackUp_RemainUnitTwo = 132,
    RecoverRate_TotalHp25PerLess = 141,
    RecoverRate_TotalHp33PerLess = 142,
    AttackUp_DamageUp_RPS = 201,
    DamageCut_EnemySkill_Orlie = 211,
    DamageCut_EnemySkill_Orlie_Ex = 212,
    AttackUp_SkillMaxCombo = 221,
    AttackUp_SkillMaxCombo_Bonus = 222,
    BuffRateUp_JudgmentSevere_50Per = 231,
    BuffRateUp_JudgmentSevere_33Per = 232,
    SkillGuageRateUp_2xSpeed = 241,
    SkillGuageRateUp_3xSpeed = 242,
    WeaponDropRateUp = 301,
    BattleExpup = 311,
    GachaTicketDropRateUp = 321,
    GachaTicketDropRateUpAddOne = 322,
    BreakThrowTicketRateUp = 331,
    BreakThrowTicketRateUpAddOne = 332,
};
