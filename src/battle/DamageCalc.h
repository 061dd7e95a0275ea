#pragma once

#include "battle/TargetState.h"
#include "battle/WeaknessState.h"

// Settles every hit between the party and a trainer or boss, and the element matchups that scale
// them. Stateless; it changes nothing but the charges a count-limited cut query uses.
class DamageCalc {
  public:
    static WeaknessState GetWeaknessState(int b, int o);
    static float GetWeaknessRate(int b, int o);
    static float GetWeaknessRate_ArashiKing(int b, int o);
    static bool Weakness(int b, int o);
};
