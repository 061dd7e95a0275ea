/*
 * Checks the passive manager's getters against a table of cases, each pairing a learned tree with
 * a battle state. For each case the loop resets the shared fake situation, applies the case's
 * changes, stores the tree and calls Init, then asks every getter listed in Expect. Fields a case
 * leaves out are expected to be neutral, so a passive that leaks into the wrong getter fails as
 * well. The manager keeps the one registered situation and reads its current values through it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/inn/passives/PassiveFixture.h"

namespace {

using Weakness = IBattleSituation::WeaknessState;
using Attack = IBattleSituation::EnemyAttackCategory;

// What every getter should give, as the percent sum (or gauge points, or drop value) that it is
// built from; zero everywhere is the neutral result.
struct Expect {
    // Compared as a factor through Factor: a sum of 59 stands for 1.59, and 0 for 1.
    float attackUp = 0;
    // Compared as a fraction through Fraction: 29 + 31 + 10 = 70 stands for 0.7, and 0 for no
    // change.
    float attackSpeedUp = 0;
    float damageCutUp = 0;
    float skillGuageRateUp = 0;
    float recoverUp = 0;
    float damageTakenUp = 0;
    float dieHard = 0;
    // Gauge points, compared as they are without dividing by 100.
    float skillGuageUp = 0;
    float hpMaxUp = 0;  // the fraction itself
    float skillValueRateUp = 0;
    // The drop and experience values from here on are also compared undivided, so 137 is expected
    // back as 137.
    float weaponDrop = 0;
    float battleExp = 0;
    float gachaTicket = 0;
    float breakThrow = 0;
};

struct Case {
    std::string name;
    // The order of the rows matters: of two rows with the same code only the first counts.
    std::vector<SkillTreeData> tree;
    // Changes only the fields the case is about. It may be null, which leaves the situation at its
    // defaults.
    std::function<void(FakeSituation&)> battle;
    Expect expect;
};

// For getters that return a multiplier, where no bonus means 1. The results are compared with
// EXPECT_EQ, which for floats is exact, so percents are summed first and converted once.
float Factor(float percent) {
    return 1.0f + percent / 100.0f;
}
// For getters that return a share, where no bonus means 0.
float Fraction(float percent) {
    return percent / 100.0f;
}

// Puts the battle where many passives would apply at once. Used with an empty tree, it shows that
// neutral results come from having learned nothing, not from unmet conditions.
void EveryConditionMet(FakeSituation& s) {
    s.Living(1);
    // The active and living-units rates are low because their passives count at or below a limit.
    // The party's total rate is high because codes 1 and 2 count from 0.8 and 0.7 upwards.
    s.activeHpRate = 0.2f;
    s.totalHpRate = 0.9f;
    s.aliveHpRate = 0.1f;
    // A quest one level above the highest unit meets the conditions of 121 and 122; codes 11 and
    // 12 need the opposite or a tie.
    s.highestLevel = 10;
    s.questLevel = 11;
    // Below both limits of code 111, 30 and 10 seconds, so both of its values would count.
    s.timeLeft = 5.0f;
    s.speed = 2.0f;
    s.unitToEnemy = Weakness::Good;
    s.enemyToUnit = Weakness::Weak;
    s.attack = Attack::SkillAttack15;
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Case>& Cases() {
    // The limits are pinned from both sides: 102 counts at 0.33 and not at 0.34, 101 at 0.25 and
    // not at 0.26. Paired codes replace each other instead of adding up, but not by one common
    // rule. At 0.2 the wider 102 wins over 101, giving 23 and not 42, while at 0.25 the narrower
    // 141 wins over 142, giving 67. With one living unit 131 wins over 132, which alone counts for
    // one or two.
    static const std::vector<Case> cases = {
        {"no learned node gives neutral factors however the battle stands", {}, EveryConditionMet, {}},
        {"codes without a battle rule change no factor", {Learn(112), Learn(221), Learn(222)}, EveryConditionMet, {}},

        {"of two rows with one code only the first in record order counts",
         {LearnSecond(131), Learn(131)},
         [](FakeSituation& s) { s.Living(1); },
         {.attackUp = 5}},
        {"the same two rows in the other order count the other row",
         {Learn(131), LearnSecond(131)},
         [](FakeSituation& s) { s.Living(1); },
         {.attackUp = 59}},

        {"131 and 132 with one living unit give 131 only",
         {Learn(131), Learn(132)},
         [](FakeSituation& s) { s.Living(1); },
         {.attackUp = 59}},
        {"131 and 132 with two living units give 132",
         {Learn(131), Learn(132)},
         [](FakeSituation& s) { s.Living(2); },
         {.attackUp = 61}},
        {"131 and 132 with three living units give neither", {Learn(131), Learn(132)}, nullptr, {}},
        {"132 alone with one living unit gives 132",
         {Learn(132)},
         [](FakeSituation& s) { s.Living(1); },
         {.attackUp = 61}},
        {"132 alone with two living units gives 132",
         {Learn(132)},
         [](FakeSituation& s) { s.Living(2); },
         {.attackUp = 61}},
        {"a dead unit in the middle slot counts as dead",
         {Learn(132)},
         [](FakeSituation& s) {
             // Sets the slots by hand so that the dead unit stands between two living ones. Two
             // are alive, so 132 gives its 61.
             s.dead = {false, true, false};
         },
         {.attackUp = 61}},

        {"102 and 101 at an active rate of 0.2 give 102 only",
         {Learn(101), Learn(102)},
         [](FakeSituation& s) { s.activeHpRate = 0.2f; },
         {.damageCutUp = 23}},
        {"102 at an active rate of 0.33 counts",
         {Learn(102)},
         [](FakeSituation& s) { s.activeHpRate = 0.33f; },
         {.damageCutUp = 23}},
        {"102 at an active rate of 0.34 does not count",
         {Learn(102)},
         [](FakeSituation& s) { s.activeHpRate = 0.34f; },
         {}},
        {"101 alone at an active rate of 0.25 counts",
         {Learn(101)},
         [](FakeSituation& s) { s.activeHpRate = 0.25f; },
         {.damageCutUp = 19}},
        {"101 alone at an active rate of 0.26 does not count",
         {Learn(101)},
         [](FakeSituation& s) { s.activeHpRate = 0.26f; },
         {}},

        {"142 without 141 at a living-units rate of 0.1 gives 142",
         {Learn(142)},
         [](FakeSituation& s) { s.aliveHpRate = 0.1f; },
         {.recoverUp = 71}},
        {"141 and 142 at a living-units rate of 0.25 give 141 only",
         {Learn(141), Learn(142)},
         [](FakeSituation& s) { s.aliveHpRate = 0.25f; },
         {.recoverUp = 67}},
        {"141 and 142 at a living-units rate of 0.33 give 142",
         {Learn(141), Learn(142)},
         [](FakeSituation& s) { s.aliveHpRate = 0.33f; },
         {.recoverUp = 71}},
        {"141 and 142 at a living-units rate of 0.34 give neither",
         {Learn(141), Learn(142)},
         [](FakeSituation& s) { s.aliveHpRate = 0.34f; },
         {}},

        {"a party total rate of exactly 0.8 adds codes 1 and 2",
         {Learn(1), Learn(2)},
         [](FakeSituation& s) { s.totalHpRate = 0.8f; },
         {.skillGuageRateUp = 3 + 5}},
        {"a party total rate of 0.79 adds code 2 only",
         {Learn(1), Learn(2)},
         [](FakeSituation& s) { s.totalHpRate = 0.79f; },
         {.skillGuageRateUp = 5}},
        {"a party total rate of exactly 0.7 adds code 2",
         {Learn(1), Learn(2)},
         [](FakeSituation& s) { s.totalHpRate = 0.7f; },
         {.skillGuageRateUp = 5}},
        {"a party total rate of 0.69 adds neither",
         {Learn(1), Learn(2)},
         [](FakeSituation& s) { s.totalHpRate = 0.69f; },
         {}},

        {"30.0 s left adds 111's first value",
         {Learn(111)},
         [](FakeSituation& s) { s.timeLeft = 30.0f; },
         {.attackSpeedUp = 29}},
        {"10.0 s left adds its second value as well",
         {Learn(111)},
         [](FakeSituation& s) { s.timeLeft = 10.0f; },
         {.attackSpeedUp = 29 + 31}},
        {"30.1 s left adds neither", {Learn(111)}, [](FakeSituation& s) { s.timeLeft = 30.1f; }, {}},

        {"level difference 0 applies 12 and not 11",
         {Learn(11), Learn(12), Learn(121), Learn(122)},
         nullptr,
         {.attackSpeedUp = 9, .skillGuageUp = 53}},
        {"a quest one level above the highest unit applies 121 and 122, neither 11 nor 12",
         {Learn(11), Learn(12), Learn(121), Learn(122)},
         [](FakeSituation& s) { s.questLevel = 21; },
         {.skillGuageRateUp = 43 + 47, .skillGuageUp = 53}},
        {"a highest unit one level above the quest applies 11 and 12",
         {Learn(11), Learn(12), Learn(121), Learn(122)},
         [](FakeSituation& s) { s.highestLevel = 21; },
         {.attackSpeedUp = 7 + 9, .skillGuageUp = 53}},

        {"speed 2 with 241 and 242 adds 241's first and 242's second value",
         {Learn(241), Learn(242)},
         [](FakeSituation& s) { s.speed = 2.0f; },
         {.skillGuageRateUp = 109 + 131}},
        {"speed 3 adds both first values",
         {Learn(241), Learn(242)},
         [](FakeSituation& s) { s.speed = 3.0f; },
         {.skillGuageRateUp = 109 + 127}},
        {"speed 1 adds nothing", {Learn(241), Learn(242)}, [](FakeSituation& s) { s.speed = 1.0f; }, {}},
        {"a speed between 2 and 3 adds nothing",
         {Learn(241), Learn(242)},
         [](FakeSituation& s) { s.speed = 2.5f; },
         {}},
        {"a paused battle adds nothing", {Learn(241), Learn(242)}, [](FakeSituation& s) { s.speed = 0.0f; }, {}},

        {"212 without 211 against a Weak skill attack 11 cuts its first value",
         {Learn(212)},
         [](FakeSituation& s) {
             // Code 212 needs both a Weak matchup from enemy to unit and a fitting attack. This
             // attack selects its first value, 83.
             s.enemyToUnit = Weakness::Weak;
             s.attack = Attack::SkillAttack15;
         },
         {.damageCutUp = 83}},
        {"212 without 211 against a Weak skill attack 12 cuts its second value",
         {Learn(212)},
         [](FakeSituation& s) {
             s.enemyToUnit = Weakness::Weak;
             // The same matchup with the other skill attack selects the second value, 89; the two
             // are alternatives and are not summed.
             s.attack = Attack::SkillAttack20;
         },
         {.damageCutUp = 89}},
        {"212 without 211 against a Weak special skill cuts nothing",
         {Learn(212)},
         [](FakeSituation& s) {
             s.enemyToUnit = Weakness::Weak;
             // A special skill is outside 212's attacks, so the Weak matchup alone cuts nothing.
             s.attack = Attack::SpecialSkill1;
         },
         {}},
        {"212 against a skill attack with a Normal matchup cuts nothing",
         {Learn(212)},
         [](FakeSituation& s) {
             // The attack is the one that gave 83 above; only the matchup differs, and that is
             // enough to lose the cut.
             s.enemyToUnit = Weakness::Normal;
             s.attack = Attack::SkillAttack15;
         },
         {}},
        {"211 before 212 cuts its value against any Weak skill attack",
         {Learn(212), Learn(211)},
         [](FakeSituation& s) {
             s.enemyToUnit = Weakness::Weak;
             // Code 211 also covers a special skill. 212 comes first in the tree, yet the result
             // is 211's 79, so record order does not decide between different codes.
             s.attack = Attack::SpecialSkill2;
         },
         {.damageCutUp = 79}},
        {"211 against a Weak normal attack cuts nothing",
         {Learn(211)},
         [](FakeSituation& s) {
             s.enemyToUnit = Weakness::Weak;
             // The matchup fits, but 211 does not count for a normal attack.
             s.attack = Attack::NormalAttack;
         },
         {}},
        {"in a boss battle the boss's matchup and attack count",
         {Learn(212)},
         [](FakeSituation& s) {
             // Same matchup and attack as in the case that gave 89, now in a boss battle; the
             // result must be the same.
             s.battleType = IBattleSituation::kBossBattle;
             s.enemyToUnit = Weakness::Weak;
             s.attack = Attack::SkillAttack20;
         },
         {.damageCutUp = 89}},

        {"201 with a Good matchup adds to the attack",
         {Learn(201)},
         [](FakeSituation& s) { s.unitToEnemy = Weakness::Good; },
         {.attackUp = 73}},
        {"201 with a Normal matchup adds to the damage taken",
         {Learn(201)},
         [](FakeSituation& s) { s.unitToEnemy = Weakness::Normal; },
         {.damageTakenUp = 73}},
        {"201 with a Weak matchup adds to neither",
         {Learn(201)},
         [](FakeSituation& s) { s.unitToEnemy = Weakness::Weak; },
         {}},
        {"201 with a Hyper matchup adds to neither",
         {Learn(201)},
         [](FakeSituation& s) { s.unitToEnemy = Weakness::Hyper; },
         {}},
        {"201 against a boss with a Good matchup adds to the attack",
         {Learn(201)},
         [](FakeSituation& s) {
             // Code 201 feeds one of two getters: a Good matchup adds its 73 to the attack, a
             // Normal one to the damage taken, and Weak or Hyper to neither. A boss battle keeps
             // the Good half of that rule.
             s.battleType = IBattleSituation::kBossBattle;
             s.unitToEnemy = Weakness::Good;
         },
         {.attackUp = 73}},
        {"31 cuts while the unit's element loses",
         {Learn(31)},
         [](FakeSituation& s) { s.unitToEnemy = Weakness::Normal; },
         {.damageCutUp = 11}},
        {"31 cuts nothing while the unit's element wins",
         {Learn(31)},
         [](FakeSituation& s) { s.unitToEnemy = Weakness::Good; },
         {}},

        {"four category-2 nodes at level 4 and one at 3 give no attack speed", Complete(2, 3), nullptr, {}},
        {"all five category-2 nodes at level 4 give 10 percent attack speed",
         Complete(2),
         nullptr,
         {.attackSpeedUp = 10}},
        {"six category-2 nodes at level 4 give no attack speed", Tree({Complete(2), {{2, 6, 4}}}), nullptr, {}},
        {"category 1 complete gives a tenth more max HP", Complete(1), nullptr, {.hpMaxUp = 0.1f}},
        {"category 3 complete adds 20 gauge points", Complete(3), nullptr, {.skillGuageUp = 20}},
        {"the completion bonuses add to the learned values",
         Tree({Complete(3), Complete(2), {Learn(21), Learn(111)}}),
         [](FakeSituation& s) { s.timeLeft = 10.0f; },
         {.attackSpeedUp = 29 + 31 + 10, .skillGuageUp = 15 + 20}},

        {"42 with a second value of 0 gives no guts", {LearnSecond(42)}, nullptr, {.recoverUp = 19}},
        {"42 with a second value of 10 gives guts of 0.1", {Learn(42)}, nullptr, {.recoverUp = 17, .dieHard = 10}},
        {"41 and 42 with all three living heal by 41's value",
         {Learn(42), Learn(41)},
         nullptr,
         {.recoverUp = 13, .dieHard = 10}},
        {"41 and 42 with two living heal by neither",
         {Learn(42), Learn(41)},
         [](FakeSituation& s) { s.Living(2); },
         {.dieHard = 10}},

        {"21 adds its gauge points at the start", {Learn(21)}, EveryConditionMet, {.skillGuageUp = 15}},
        {"231 and 232 raise the skill value rate together",
         {Learn(231), Learn(232)},
         nullptr,
         {.skillValueRateUp = 103 + 107}},
        {"the drop and experience passives give their first values",
         {Learn(301), Learn(311), Learn(321), Learn(322), Learn(331), Learn(332)},
         nullptr,
         {.weaponDrop = 137, .battleExp = 139, .gachaTicket = 149 + 151, .breakThrow = 157 + 163}},
    };
    // The completion cases above need exactly five nodes of a category at level 4: one node at 3
    // or a sixth record gives no bonus. A bonus adds to learned values, as in 15 + 20 = 35 gauge
    // points. Codes 41 and 42 share the healing: with three living units only 41's 13 counts, with
    // two neither does, while 42's guts of 0.1 stay in both cases.
    return cases;
}

TEST_F(PassiveTest, EachGetterGivesTheLearnedValuesWhoseConditionsTheBattleMeetsNow) {
    // Registered once for all cases. The loop assigns new values into this same object instead of
    // making another, so the manager keeps seeing the current battle.
    manager->RegisterSituation(situation);
    for (const auto& c : Cases()) {
        // Adds the case's name to a failure message, since all cases share the same checks below.
        SCOPED_TRACE(c.name);
        *situation = FakeSituation{};
        // Runs after the reset to defaults, so nothing set by the previous case is left over.
        if (c.battle) c.battle(*situation);
        SetTree(c.tree);
        // Has to follow SetTree, so that the manager takes up this case's tree and not the one
        // before it.
        manager->Init();
        const Expect& e = c.expect;
        // Twice each: a call must not carry anything over to the next.
        for (int call = 0; call < 2; ++call) {
            EXPECT_EQ(manager->AttackUp(), Factor(e.attackUp));
            EXPECT_EQ(manager->AttackSpeedUp(), Fraction(e.attackSpeedUp));
            EXPECT_EQ(manager->DamageCutUp(), Fraction(e.damageCutUp));
            EXPECT_EQ(manager->SkillGuageRateUp(), Factor(e.skillGuageRateUp));
            EXPECT_EQ(manager->RecoverUp(), Factor(e.recoverUp));
            EXPECT_EQ(manager->DamageTakenUp(), Fraction(e.damageTakenUp));
            EXPECT_EQ(manager->DieHard(), Fraction(e.dieHard));
            // The two getters from here, and the four drop and experience getters below, are
            // compared without a conversion.
            EXPECT_EQ(manager->SkillGuageUp(), e.skillGuageUp);
            EXPECT_EQ(manager->HpMaxUp(), e.hpMaxUp);
            EXPECT_EQ(manager->SkillValueRateUp(), Factor(e.skillValueRateUp));
            EXPECT_EQ(manager->WeaponDropRateUp(), e.weaponDrop);
            EXPECT_EQ(manager->BattleExpRateUp(), e.battleExp);
            EXPECT_EQ(manager->GachaTicketDropUp(), e.gachaTicket);
            EXPECT_EQ(manager->BreakThrowTicketDropUp(), e.breakThrow);
        }
    }
    // Checked after the loop, so it covers all cases: unmet conditions, a repeated code, codes
    // without a battle rule and a sixth node in a category must all pass without a warning or an
    // error.
    EXPECT_TRUE(Log().Lines(plat::log::Level::Warning).empty());
    EXPECT_TRUE(Log().Lines(plat::log::Level::Error).empty());
}

}  // namespace
