/*
 * Pins the damage arithmetic of a single hit in both directions, a unit striking an enemy and an
 * enemy striking a unit. The cases fill a plain input struct, often a worked base with one or two
 * fields changed, pass it to DamageFormula and compare the whole-number result exactly. The
 * element rate comes from DamageCalc::GetWeaknessRate, so a change to the matchup rates moves
 * these results too.
 */
#include <gtest/gtest.h>

#include "battle/DamageCalc.h"
#include "battle/DamageFormula.h"

namespace {

// Sets just the attack and the matchup rate, so the cases count on the remaining fields defaulting
// to values that leave damage alone: 100 from element 1 on element 3 has rate 1.0 and stays 100.
UnitHitInput PlainUnit(int attack, int attackerElement, int defenderElement) {
    UnitHitInput in;
    in.Attack = attack;
    in.ElementRate = DamageCalc::GetWeaknessRate(attackerElement, defenderElement);
    return in;
}

// The stats of a worked case: rank 0.05, AttackUp ability 10, AttackUp buffs 21, AttackDown 17,
// passives +2 %, a Good matchup.
UnitHitInput WorkedUnit() {
    // The expected 5034 fits 2751 x 1.15 x 1.04 x 1.02 x 1.5 = 5033.99988, with rank and ability
    // adding up to 15 % and buffs less debuffs leaving 4 %. So close below a whole number, the
    // type and order of the multiplications decide the last digit.
    UnitHitInput in = PlainUnit(2751, 1, 2);
    in.RankAttackRate = 0.05f;
    in.AbilityAttackUp = 10;
    in.BuffAttackUp = 21;
    in.BuffAttackDown = 17;
    in.PassiveAttack = 1.0f + 2.0f / 100.0f;
    return in;
}

TEST(UnitHitFormula, GivesTheSinglePrecisionDamageOfEachCase) {
    const struct {
        const char* Name;
        UnitHitInput In;
        int Damage;
    } cases[] = {
        {"against the element it loses to", PlainUnit(100, 1, 3), 100},
        {"against its own element", PlainUnit(100, 2, 2), 75},
        {"against the element it beats", PlainUnit(100, 3, 1), 150},
        {"against the fourth element", PlainUnit(100, 1, 4), 75},
        {"a critical hit without bonuses",
         [] {
             auto in = PlainUnit(100, 1, 3);
             // The flag alone leaves 100 unchanged; it takes the 0.25 bonus of the next case to
             // reach 125.
             in.IsCriticalHit = true;
             return in;
         }(),
         100},
        {"a critical hit with the ability bonus",
         [] {
             auto in = PlainUnit(100, 1, 3);
             in.IsCriticalHit = true;
             in.CriticalAbilityBonus = 0.25f;
             return in;
         }(),
         125},
        {"critical bonuses that are not set without the flag",
         [] {
             auto in = PlainUnit(100, 1, 3);
             in.CriticalDamageBuff = 0.5f;
             in.CriticalAbilityBonus = 0.25f;
             return in;
         }(),
         100},
        // Double arithmetic gives 5033 here.
        {"the worked case in single precision", WorkedUnit(), 5034},
        {"the worked case on a defender cutting 15 %",
         [] {
             auto in = WorkedUnit();
             // 5034 x 0.85 is 4278.9, and the fraction is dropped, not rounded.
             in.DefenderTimeCut = 15;
             return in;
         }(),
         4278},
        {"a defender cutting 120 %",
         [] {
             auto in = WorkedUnit();
             // A cut beyond 100 % stops at 0 instead of giving negative damage.
             in.DefenderTimeCut = 120;
             return in;
         }(),
         0},
        {"attack debuffs above the whole attack",
         [] {
             auto in = PlainUnit(100, 1, 3);
             in.BuffAttackDown = 150;
             return in;
         }(),
         0},
        {"the fourth element with a huge attack", PlainUnit(2000000000, 4, 1), 2147483647},
    };
    // The last case doubles 2000000000 past the range of int, so the result must saturate at the
    // largest int and not wrap.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DamageFormula::UnitHit(c.In), c.Damage);
    }
}

// Element 1 with AttackUp ability 20 and Attack 1000 on a unit of element 3 with a DamageCutTime
// ability of 10, buffs DamageCutTime 5 and DefenceDown 10, passives +10 % taken and 5 % cut.
EnemyHitInput WorkedEnemy() {
    EnemyHitInput in;
    in.AbilityAttackUp = 20;
    in.DefenderAbilityCut = 10;
    in.DefenderTimeCut = 5;
    // This 10 % and the passive 0.1 add up to the 20 % that raises 1200 to 1440; the cuts of 10, 5
    // and 5 % add up to the 20 % that lowers it to 1152.
    in.DefenderDefenceDown = 10;
    in.PassiveDamageTakenUp = 0.1f;
    in.PassiveDamageCutUp = 0.05f;
    in.ElementRate = DamageCalc::GetWeaknessRate(1, 3);
    in.Attack = 1000;
    in.Rate = 1.5f;
    return in;
}

TEST(EnemyHitFormula, RaisesCutsThenScalesByTheAttackRate) {
    const struct {
        const char* Name;
        EnemyHitInput In;
        int Damage;
    } cases[] = {
        // 1200 before the unit's side, 1440 raised, 1152 after the cuts.
        {"the worked case", WorkedEnemy(), 1728},
        {"the worked case at rate 1",
         [] {
             auto in = WorkedEnemy();
             in.Rate = 1.0f;
             return in;
         }(),
         1152},
        {"cuts adding up to 120 %",
         [] {
             auto in = WorkedEnemy();
             // With the ability's 10 % and the passive 5 %, 50 and 55 make 120 %, which ends at 0.
             in.DefenderTimeCut = 50;
             in.DefenderCountCut = 55;
             return in;
         }(),
         0},
        {"count-limited cuts join the timed ones",
         [] {
             auto in = WorkedEnemy();
             // 10 + 5 + 30 + 5 is 50 %, which halves 1440. Cuts multiplied one after another would
             // leave about 818.
             in.DefenderCountCut = 30;
             in.Rate = 1.0f;
             return in;
         }(),
         720},
        {"a Good attacker with AttackWinDamageUp 50",
         [] {
             EnemyHitInput in;
             // The win bonus multiplies the Good rate: 100 x 1.5 x 1.5 = 225.
             in.WinBonus = 1.5f;
             in.ElementRate = DamageCalc::GetWeaknessRate(1, 2);
             in.Attack = 100;
             return in;
         }(),
         225},
        {"attack debuffs above the whole attack",
         [] {
             auto in = WorkedEnemy();
             in.BuffAttackDown = 200;
             return in;
         }(),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DamageFormula::EnemyHit(c.In), c.Damage);
    }
}

}  // namespace
