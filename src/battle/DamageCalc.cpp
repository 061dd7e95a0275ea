#include "battle/DamageCalc.h"

#include "battle/ElementTable.h"

WeaknessState DamageCalc::GetWeaknessState(int b, int o) {
    return ElementTable::State(b, o);
}
float DamageCalc::GetWeaknessRate(int b, int o) {
    return ElementTable::Rate(b, o);
}
float DamageCalc::GetWeaknessRate_ArashiKing(int b, int o) {
    return ElementTable::RateArashiKing(b, o);
}
bool DamageCalc::Weakness(int b, int o) {
    return ElementTable::Beats(b, o);
}
