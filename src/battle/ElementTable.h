#pragma once

#include "battle/WeaknessState.h"

// The element cycle: 1 beats 2, 2 beats 3, 3 beats 1; 4 beats everything and nothing beats it.
// b is the attacker's element, o the defender's; a defender outside 1 to 4 takes each row's
// fall-back column.
namespace ElementTable {

WeaknessState State(int b, int o);
float Rate(int b, int o);
// The rates of the boss ArashiKing's attacks: winner 2.0, loser 1.5, same element 1.0.
float RateArashiKing(int b, int o);
// True exactly when b beats o within the cycle.
bool Beats(int b, int o);

}  // namespace ElementTable
