/*
 * Computes whole-number damage from inputs alone, reading no combatant, so equal inputs give equal
 * hits.
 */
#include "battle/DamageFormula.h"

#include <algorithm>

#include "platform/base/Mathf.h"

using plat::Mathf::FloorToInt;

namespace DamageFormula {

int UnitHit(const UnitHitInput& in) {
    float base = in.RankAttackRate + 1.0f + in.AbilityAttackUp / 100.0f;
    float attack = in.ElementRate * static_cast<float>(in.Attack);
    float buffs = in.WinBonus + in.BuffAttackUp / 100.0f - in.BuffAttackDown / 100.0f;
    int damage = FloorToInt(buffs * (in.PassiveAttack * (base * attack)));
    if (in.IsCriticalHit) {
        float critical = in.CriticalDamageBuff + 1.0f + in.CriticalSpeedDownBuff + in.CriticalAbilityBonus;
        damage = FloorToInt(critical * static_cast<float>(damage));
    }
    float d = static_cast<float>(damage);
    return std::max(0, FloorToInt(d - (in.DefenderTimeCut / 100.0f) * d));
}

// Attack 100 at element rate 1 with DefenceDown 50 becomes 150. Time and count cuts of 25 each
// halve it to 75, and Rate 1.5 gives 112.
int EnemyHit(const EnemyHitInput& in) {
    float buffs = in.WinBonus + in.BuffAttackUp / 100.0f - in.BuffAttackDown / 100.0f;
    float attack = in.ElementRate * static_cast<float>(in.Attack);
    int damage = FloorToInt(buffs * ((in.AbilityAttackUp + 100.0f) / 100.0f * attack));
    float d = static_cast<float>(damage);
    int raised = FloorToInt(in.DefenderDefenceDown / 100.0f * d + (in.PassiveDamageTakenUp * d + d));
    float cut = std::min(
        in.DefenderAbilityCut / 100.0f + ((in.DefenderTimeCut + in.DefenderCountCut) / 100.0f + in.PassiveDamageCutUp),
        1.0f);
    float e = static_cast<float>(raised);
    int cutDamage = FloorToInt(e - cut * e);
    return std::max(0, FloorToInt(static_cast<float>(cutDamage) * in.Rate));
}

}  // namespace DamageFormula
