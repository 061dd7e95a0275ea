/*
 * Answers element matchups from fixed tables, with attacker 4 handled before any lookup because it
 * has no row.
 */
#include "battle/ElementTable.h"

namespace ElementTable {
namespace {

using W = WeaknessState;

// Rows: attacker 1 to 3; columns: defender 1 to 4 and any other.
constexpr W kStates[3][5] = {
    {W::Weak, W::Good, W::Normal, W::Weak, W::None},
    {W::Normal, W::Weak, W::Good, W::Weak, W::None},
    {W::Good, W::Normal, W::Weak, W::Weak, W::None},
};
constexpr float kRates[3][5] = {
    {0.75f, 1.5f, 1.0f, 0.75f, 1.0f},
    {1.0f, 0.75f, 1.5f, 0.75f, 1.5f},
    {1.5f, 1.0f, 0.75f, 0.75f, 0.75f},
};
constexpr float kArashiKingRates[3][5] = {
    {1.0f, 2.0f, 1.5f, 1.5f, 1.5f},
    {1.5f, 1.0f, 2.0f, 2.0f, 2.0f},
    {2.0f, 1.5f, 1.0f, 1.0f, 1.0f},
};
constexpr int kFourth = 4;
constexpr float kFourthRate = 2.0f;

// Defender 2 gives column 1; 0 or 7 gives the fall-back column 4, so the index always stays inside
// the row.
int Column(int o) {
    return o >= 1 && o <= 4 ? o - 1 : 4;
}
bool InCycle(int b) {
    return b >= 1 && b <= 3;
}

}  // namespace

WeaknessState State(int b, int o) {
    if (b == kFourth) return W::Hyper;
    return InCycle(b) ? kStates[b - 1][Column(o)] : W::None;
}

// An attacker outside 1 to 4 gets 0, which brings its whole hit to 0.
float Rate(int b, int o) {
    if (b == kFourth) return kFourthRate;
    return InCycle(b) ? kRates[b - 1][Column(o)] : 0.0f;
}

// Attacker 4 gets the same 2.0 as in the ordinary table.
float RateArashiKing(int b, int o) {
    if (b == kFourth) return kFourthRate;
    return InCycle(b) ? kArashiKingRates[b - 1][Column(o)] : 0.0f;
}

bool Beats(int b, int o) {
    return (b == 1 && o == 2) || (b == 2 && o == 3) || (b == 3 && o == 1);
}

}  // namespace ElementTable
