#pragma once

// The two hit formulas of the battle over inputs already gathered from the combatants, so that
// every case can be checked without a scene. Percentages are as stored (10 means 10 %); the
// arithmetic is single precision in the order the rules are written, floored at each step.

// A party unit's hit on a trainer or boss.
struct UnitHitInput {
    float PassiveAttack = 1.0f;    // the learned passives' attack multiplier
    float WinBonus = 1.0f;         // 1, or 1 + the attacker's AttackWinDamageUp buffs / 100 on a Good matchup
    float RankAttackRate = 0.0f;   // the player rank's AttackRate
    float AbilityAttackUp = 0.0f;  // attacker's AttackUp abilities
    float BuffAttackUp = 0.0f;     // attacker's AttackUp buffs
    float BuffAttackDown = 0.0f;   // attacker's AttackDown buffs
    float DefenderTimeCut = 0.0f;  // defender's DamageCutTime buffs
    float ElementRate = 0.0f;      // attacker element against defender element
    int Attack = 0;
    bool IsCriticalHit = false;
    float CriticalDamageBuff = 0.0f;     // CriticalDamageUpProbUp_1 buffs, already a fraction
    float CriticalSpeedDownBuff = 0.0f;  // CriticalDamageUpProbUpSpeedDown_1 buffs, already a fraction
    float CriticalAbilityBonus = 0.0f;   // 0.25 with any CriticalProbabilityUp ability
};

// A trainer's or boss's hit on a party unit.
struct EnemyHitInput {
    float AbilityAttackUp = 0.0f;       // attacker's AttackUp abilities
    float DefenderAbilityCut = 0.0f;    // defender's DamageCutTime abilities
    float WinBonus = 1.0f;              // 1, or 1 + the attacker's AttackWinDamageUp buffs / 100 on a Good matchup
    float BuffAttackUp = 0.0f;          // attacker's AttackUp buffs
    float BuffAttackDown = 0.0f;        // attacker's AttackDown buffs
    float DefenderTimeCut = 0.0f;       // defender's DamageCutTime buffs
    float DefenderCountCut = 0.0f;      // defender's DamageCutCount buffs
    float DefenderDefenceDown = 0.0f;   // defender's DefenceDown buffs
    float PassiveDamageTakenUp = 0.0f;  // fraction
    float PassiveDamageCutUp = 0.0f;    // fraction
    float ElementRate = 0.0f;
    int Attack = 0;
    float Rate = 1.0f;  // the attack's own multiplier
};

namespace DamageFormula {

// Never below 0: a defender's cut above 100 % removes the hit but does not heal the defender.
int UnitHit(const UnitHitInput& in);
// The unit's cuts together remove at most the whole hit; never below 0.
int EnemyHit(const EnemyHitInput& in);

}  // namespace DamageFormula
