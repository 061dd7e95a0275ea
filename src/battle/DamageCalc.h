#pragma once

#include "battle/TargetState.h"
#include "battle/WeaknessState.h"

class UnitController;

// Settles every hit between the party and a trainer or boss, and the element matchups that scale
// them, from the fighting combatants. Stateless; it changes nothing but the charges that a real
// enemy hit uses of the unit's count-limited cuts. A side that is not there (no registered enemy
// side, no unit manager) is logged by its lookup and the hit is 0.
class DamageCalc {
  public:
    static WeaknessState GetWeaknessState(int b, int o);
    static float GetWeaknessRate(int b, int o);
    static float GetWeaknessRate_ArashiKing(int b, int o);
    // True exactly for 1 on 2, 2 on 3 and 3 on 1.
    static bool Weakness(int b, int o);

    // The matchup of the fighting pair in that direction; None for any other direction.
    static WeaknessState CheckWeaknessState(TargetState state);
    // 0: the active unit beats the active normal enemy; 1: that enemy beats the unit; 2: the active unit
    // beats the active trainer; 3 and above, or below 0: the trainer beats the unit.
    static bool CheckWeakness(int type);

    // A party unit's hit on the active trainer or boss: the active unit's, logging a critical hit,
    // or the given unit's. The Good test and the critical bonuses always come from the active unit.
    static int Unit2Trainer();
    static int Unit2Trainer(UnitController& unit);
    static int Unit2Boss();
    static int Unit2Boss(UnitController& unit);

    // The active trainer's or boss's real hit on the active unit (or the given one): uses one
    // charge of each of the unit's count-limited cuts. type 1 is the boss ArashiKing's rates.
    static int Trainer2Unit(float rate);
    static int Boss2Unit(float rate, int type);
    // The element of the given unit, the matchup and passives of the active one.
    static int Boss2TargetUnit(float rate, UnitController& unit);
    // The same hits as previews: the count-limited cuts are totalled without using a charge.
    static int Trainer2UnitPreview(float rate);
    static int Boss2UnitPreview(float rate, int type);
    static int Boss2TargetUnitPreview(float rate, UnitController& unit);

    // The normal-enemy road: the active unit's hit on the active enemy, and the enemy's on the unit.
    static int Unit2Enemy();
    static int Enemy2Unit();
};
