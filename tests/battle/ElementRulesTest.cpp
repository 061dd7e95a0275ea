/*
 * Fixes the element matchups as tables: the state, the damage rate and the separate ArashiKing
 * rate for attackers 0 to 5, and the plain yes or no of Weakness. These calls take just two
 * element numbers, so no battle is set up.
 */
#include <gtest/gtest.h>

#include "battle/DamageCalc.h"

namespace {

using W = WeaknessState;

// Defender columns: 1, 2, 3, 4 and 9 (outside the elements).
constexpr int kDefenders[] = {1, 2, 3, 4, 9};

TEST(ElementRules, MatchupRateAndArashiKingRowsCoverEveryDefender) {
    const struct {
        int Attacker;
        W States[5];
        float Rates[5];
        float Arashi[5];
    } rows[] = {
        {1,
         {W::Weak, W::Good, W::Normal, W::Weak, W::None},
         {0.75f, 1.5f, 1.0f, 0.75f, 1.0f},
         {1.0f, 2.0f, 1.5f, 1.5f, 1.5f}},
        {2,
         {W::Normal, W::Weak, W::Good, W::Weak, W::None},
         {1.0f, 0.75f, 1.5f, 0.75f, 1.5f},
         {1.5f, 1.0f, 2.0f, 2.0f, 2.0f}},
        {3,
         {W::Good, W::Normal, W::Weak, W::Weak, W::None},
         {1.5f, 1.0f, 0.75f, 0.75f, 0.75f},
         {2.0f, 1.5f, 1.0f, 1.0f, 1.0f}},
        {4, {W::Hyper, W::Hyper, W::Hyper, W::Hyper, W::Hyper}, {2, 2, 2, 2, 2}, {2, 2, 2, 2, 2}},
        {0, {W::None, W::None, W::None, W::None, W::None}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {5, {W::None, W::None, W::None, W::None, W::None}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    };
    // Index i ties a column of kDefenders to the same column of the three arrays, so their order
    // must stay in step. Defender 9 has state None but still gets a rate from attackers 1 to 3,
    // the same as defender 3. The rates are exact in binary, which allows EXPECT_EQ on floats.
    for (const auto& row : rows) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << row.Attacker << " on " << kDefenders[i]);
            EXPECT_EQ(DamageCalc::GetWeaknessState(row.Attacker, kDefenders[i]), row.States[i]);
            EXPECT_EQ(DamageCalc::GetWeaknessRate(row.Attacker, kDefenders[i]), row.Rates[i]);
            EXPECT_EQ(DamageCalc::GetWeaknessRate_ArashiKing(row.Attacker, kDefenders[i]), row.Arashi[i]);
        }
    }
}

// Tries 36 pairs, including 0 and 5 outside the elements. Element 4 beats nothing here although
// its rate is 2.
TEST(ElementRules, OnlyTheThreeCycleWinsBeat) {
    for (int b = 0; b <= 5; ++b) {
        for (int o = 0; o <= 5; ++o) {
            bool expected = (b == 1 && o == 2) || (b == 2 && o == 3) || (b == 3 && o == 1);
            EXPECT_EQ(DamageCalc::Weakness(b, o), expected) << b << " on " << o;
        }
    }
}

}  // namespace
