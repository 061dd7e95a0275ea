/*
 * Compares the whole-number damage of hits between units, trainers and bosses with worked results.
 * DamageCalc reads the active unit and the active enemy, so a test makes the pair, adds abilities,
 * buffs and passive rates, and then asks for the hit. Forms that take a given unit still read some
 * parts from the active one. Real enemy hits spend count-limited cuts on their target, while
 * previews of the same hit must return the same number and spend nothing. Fractions are dropped at
 * the end, which makes many results sensitive to float rounding.
 */
#include <gtest/gtest.h>

#include "battle/AbilityCategory.h"
#include "battle/DamageCalc.h"
#include "tests/battle/BattleRulesFixture.h"

namespace {

using battle_test::BattleRulesFixture;
using C = AbilityCategory;
using W = WeaknessState;

constexpr const char* kCriticalLine = "クリティカルダメージ発生";

class DamageCalcTest : public BattleRulesFixture {};

TEST_F(DamageCalcTest, MatchupsOfTheFightingPairInEveryDirection) {
    MakeActiveUnit(1);
    MakeActiveTrainer(2);
    MakeActiveBoss(3);
    EXPECT_EQ(DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer), W::Good);
    EXPECT_EQ(DamageCalc::CheckWeaknessState(TargetState::TrainerToUnit), W::Normal);
    EXPECT_EQ(DamageCalc::CheckWeaknessState(TargetState::UnitToBoss), W::Normal);
    EXPECT_EQ(DamageCalc::CheckWeaknessState(TargetState::BossToUnit), W::Good);
    EXPECT_EQ(DamageCalc::CheckWeaknessState(TargetState::ArashiToUnit), W::None);
    // The element asked for is compared with that of the active trainer, 2 at this point. The
    // boss's element 3 plays no part, as the next check shows.
    EXPECT_TRUE(DamageCalc::CheckWeakness(2));
    EXPECT_FALSE(DamageCalc::CheckWeakness(3));
    MakeActiveTrainer(3);
    EXPECT_FALSE(DamageCalc::CheckWeakness(2));
    EXPECT_TRUE(DamageCalc::CheckWeakness(3));
    // Passing -1 holds for a trainer of element 3 too, so it works as no condition on the element.
    EXPECT_TRUE(DamageCalc::CheckWeakness(-1));
}

TEST_F(DamageCalcTest, PlainUnitHitsFollowTheElementRateOnTrainersAndBosses) {
    // An attack of 100 makes the damage read as the element rate in percent: 1 on 3 is neutral,
    // equal elements give 75 and 3 on 1 gives 150.
    const struct { int Unit, Enemy, Damage; } cases[] = {{1, 3, 100}, {2, 2, 75}, {3, 1, 150}, {1, 4, 75}};
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.Unit << " on " << c.Enemy);
        MakeActiveUnit(c.Unit, 100);
        MakeActiveTrainer(c.Enemy);
        MakeActiveBoss(c.Enemy);
        EXPECT_EQ(DamageCalc::Unit2Trainer(), c.Damage);
        EXPECT_EQ(DamageCalc::Unit2Boss(), c.Damage);
    }
}

TEST_F(DamageCalcTest, ACriticalHitGainsOnlyTheAbilityBonusAndIsLoggedByTheActiveUnitForm) {
    auto unit = MakeActiveUnit(1, 100);
    MakeActiveTrainer(3);
    // The flag alone adds no damage: the hit stays at 100 until the unit has a critical ability,
    // which then adds a quarter.
    unit->IsCriticalHit = true;
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 100);
    EXPECT_EQ(Log().Count(plat::log::Level::Info, kCriticalLine), 1);
    unit->Abilities.push_back(AbilityRow(C::CriticalProbabilityUp, 0, 2));
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 125);
    // Drops the lines logged by the two hits above, so that the last check can only see what the
    // form with a given unit writes.
    Log().Clear();
    EXPECT_EQ(DamageCalc::Unit2Trainer(*unit), 125);
    EXPECT_FALSE(Log().Contains(kCriticalLine));
}

TEST_F(DamageCalcTest, AUnitHitIsSinglePrecisionAndNeverBelowZero) {
    SetRankAttackRate(0.05f);
    passives.Attack = 1.0f + 2.0f / 100.0f;
    auto unit = MakeActiveUnit(1, 2751);
    unit->Abilities.push_back(AbilityRow(C::AttackUp, 10));
    GiveBuff(*unit, C::AttackUp, 21);
    GiveBuff(*unit, C::AttackDown, 17);
    auto trainer = MakeActiveTrainer(2);
    // 2751 x 1.15 (rank 0.05 and ability 0.10) x 1.02 (passives) x 1.04 (buffs 21 - 17) x 1.5
    // (element) is 5033.99988 on paper. Single precision rounds it up to 5034; a double would be
    // cut down to 5033.
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 5034);
    GiveBuff(*trainer, C::DamageCutTime, 15);
    // 5034 x 0.85 is 4278.9, and the fraction is dropped, not rounded.
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 4278);
    // Cuts add up, here to 120 %. The factor turns negative and the result is held at 0, so a hit
    // can never heal.
    GiveBuff(*trainer, C::DamageCutTime, 105);
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 0);
}

// Each row lands next to a whole number, on the side that only single precision reaches.
TEST_F(DamageCalcTest, EveryStepOfAUnitHitIsSinglePrecision) {
    const struct {
        const char* name;
        float rank, abilityUp, critBuff, cut;
        int enemy, attack;
        bool critical;
        int damage;
    } cases[] = {
        // 0.05 + 1 + 0.15 is 1.1999999 in single precision: 150 x 1.1999999 stays below 180.
        {"rank and ability sum", 0.05f, 15, 0, 0, 2, 100, false, 179},
        // 1 + 0.15 is 1.1499999762; x 180 rounds up to 207 in single, 206.99999 in double.
        {"attack product", 0.0f, 15, 0, 0, 2, 120, false, 207},
        // 0.01 + 1 + 0 + 0.25 is 1.2599999905; x 100 rounds up to 126 in single.
        {"critical factor", 0.0f, 0, 1, 0, 3, 100, true, 126},
        // 54 / 100 is 0.54000002 in single: 100 - 54.000004 falls below 46.
        {"damage cut", 0.0f, 0, 0, 54, 3, 100, false, 45},
    };
    // A zero column leaves out its ability, buff or cut, which lets each row bend one step of the
    // formula alone. Enemy 2 brings the rate of 1.5 and enemy 3 a rate of 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetRankAttackRate(c.rank);
        auto unit = MakeActiveUnit(1, c.attack);
        if (c.abilityUp > 0) unit->Abilities.push_back(AbilityRow(C::AttackUp, c.abilityUp));
        if (c.critical) unit->Abilities.push_back(AbilityRow(C::CriticalProbabilityUp, 0, 2));
        if (c.critBuff > 0) GiveBuff(*unit, C::CriticalDamageUpProbUp_1, c.critBuff);
        unit->IsCriticalHit = c.critical;
        auto trainer = MakeActiveTrainer(c.enemy);
        auto boss = MakeActiveBoss(c.enemy);
        // Trainer and boss get the same cut because both formulas are held to one expected number.
        if (c.cut > 0) {
            GiveBuff(*trainer, C::DamageCutTime, c.cut);
            GiveBuff(*boss, C::DamageCutTime, c.cut);
        }
        EXPECT_EQ(DamageCalc::Unit2Trainer(), c.damage);
        EXPECT_EQ(DamageCalc::Unit2Boss(), c.damage);
    }
}

// The attack fits an int, but the element rate lifts the product past 2147483647. Converting such
// a float to int is undefined in C++, so the limit has to be applied before the conversion.
TEST_F(DamageCalcTest, AHugeAttackSaturatesAtTheIntLimit) {
    MakeActiveUnit(4, 2000000000);
    MakeActiveTrainer(1);
    MakeActiveBoss(2);
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 2147483647);
    EXPECT_EQ(DamageCalc::Unit2Boss(), 2147483647);
}

TEST_F(DamageCalcTest, AGivenUnitTakesTheGoodTestAndCriticalBonusesFromTheActiveUnit) {
    auto active = MakeActiveUnit(1);
    active->Abilities.push_back(AbilityRow(C::CriticalProbabilityUp, 0));
    // Bait: if this 90 were read, the hits below would give 190 and not 150.
    GiveBuff(*active, C::AttackWinDamageUp, 90);
    auto other = MakeUnit(3, 100);
    GiveBuff(*other, C::AttackWinDamageUp, 50);
    MakeActiveTrainer(2);
    MakeActiveBoss(2);
    // The active unit beats element 2, the given one does not: its own win buff of 50 still counts.
    EXPECT_EQ(DamageCalc::Unit2Trainer(*other), 150);
    EXPECT_EQ(DamageCalc::Unit2Boss(*other), 150);
    other->IsCriticalHit = true;
    // 150 x 1.25 is 187.5, cut to 187. The given unit has no critical ability, so the quarter
    // comes from the active unit's.
    EXPECT_EQ(DamageCalc::Unit2Trainer(*other), 187);
    active->IsCriticalHit = true;
    other->IsCriticalHit = false;
    // The critical flag is taken from the given unit: the active one is critical now, and the hit
    // stays at 150.
    EXPECT_EQ(DamageCalc::Unit2Boss(*other), 150);
}

// Attacker of element 1 with AttackUp ability 20 and Attack 1000; the unit of element 3 with a
// DamageCutTime ability of 10, buffs DamageCutTime 5 and DefenceDown 10; passives +10 % taken, 5 % cut.
class EnemyOnUnit : public BattleRulesFixture {
  protected:
    plat::Ref<UnitController> unit;

    void SetUp() override {
        BattleRulesFixture::SetUp();
        passives.TakenUp = 0.1f;
        passives.CutUp = 0.05f;
        unit = MakeActiveUnit(3);
        unit->Abilities.push_back(AbilityRow(C::DamageCutTime, 10));
        GiveBuff(*unit, C::DamageCutTime, 5);
        GiveBuff(*unit, C::DefenceDown, 10);
        MakeActiveTrainer(1, 1000)->Abilities.push_back(AbilityRow(C::AttackUp, 20));
        MakeActiveBoss(1, 1000)->Abilities.push_back(AbilityRow(C::AttackUp, 20));
    }
};

TEST_F(EnemyOnUnit, TrainerAndBossHitsRaiseCutAndScaleInSinglePrecision) {
    // 1000 x 1.2 (AttackUp) x 1.5 (the argument) is 1800. DefenceDown and the passives together
    // raise it by 20 % to 2160, and the cuts of 10, 5 and 5 % together take 20 %, which leaves
    // 1728.
    EXPECT_EQ(DamageCalc::Trainer2Unit(1.5f), 1728);
    EXPECT_EQ(DamageCalc::Boss2Unit(1.5f, 0), 1728);
    EXPECT_EQ(DamageCalc::Trainer2UnitPreview(1.5f), 1728);
    // The ArashiKing table gives element 1 on 3 a rate of 1.5.
    EXPECT_EQ(DamageCalc::Boss2Unit(1.5f, 1), 2592);
    // The second argument of 1 selects that table: 1728 x 1.5 is 2592, and the preview must agree
    // with the real hit.
    EXPECT_EQ(DamageCalc::Boss2UnitPreview(1.5f, 1), 2592);
    // Brings the cuts to 120 % in all, so enemy hits are held at 0 just as unit hits are.
    GiveBuff(*unit, C::DamageCutTime, 100);
    EXPECT_EQ(DamageCalc::Trainer2Unit(1.5f), 0);
    EXPECT_EQ(DamageCalc::Boss2Unit(1.5f, 1), 0);
}

TEST_F(EnemyOnUnit, ABossOnAGivenUnitTakesItsElementAndCutsButTheActiveUnitsMatchup) {
    auto boss = MakeActiveBoss(1, 100);
    GiveBuff(*boss, C::AttackWinDamageUp, 50);
    MakeActiveUnit(2);
    // Would halve the hit if the active unit's cuts were read; the expected 140 leaves it out.
    GiveBuff(*units->ActiveUnit, C::DamageCutTime, 50);
    auto target = MakeUnit(3);
    GiveBuff(*target, C::DamageCutTime, 10);
    // Good against the active element 2 gives 1.5 and the target's element 3 a rate of 1.0: 150,
    // raised by the passives' 10 % to 165, less the target's own 10 % and the passives' 5 %.
    EXPECT_EQ(DamageCalc::Boss2TargetUnit(1.0f, *target), 140);
    // 165 x 0.85 is 140.25, and the fraction is dropped.
    EXPECT_EQ(DamageCalc::Boss2TargetUnitPreview(1.0f, *target), 140);
}

TEST_F(EnemyOnUnit, RealHitsUseCountLimitedCutsWhilePreviewsLeaveThem) {
    // With the passives at zero and a fresh unit in place of the prepared one, an attack of 100
    // reads directly as what the cut leaves.
    passives.TakenUp = 0.0f;
    passives.CutUp = 0.0f;
    auto fresh = MakeActiveUnit(3);
    MakeActiveTrainer(1, 100);
    MakeActiveBoss(1, 100);
    GiveBuff(*fresh, C::DamageCutCount, 30, 2);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(DamageCalc::Trainer2UnitPreview(1.0f), 70);
        ASSERT_EQ(DamageCalc::Boss2UnitPreview(1.0f, 0), 70);
        ASSERT_EQ(DamageCalc::Boss2TargetUnitPreview(1.0f, *fresh), 70);
    }
    ASSERT_EQ(fresh->Buffs.Count(), 1);
    EXPECT_EQ(fresh->Buffs[0]->Count, 2);
    // The two charges go one per real hit: the trainer's leaves 1, the boss's on the given unit
    // spends the last and removes the buff, and the third hit lands in full at 100. Both enemy
    // sides draw on the same buff.
    EXPECT_EQ(DamageCalc::Trainer2Unit(1.0f), 70);
    EXPECT_EQ(fresh->Buffs[0]->Count, 1);
    EXPECT_EQ(DamageCalc::Boss2TargetUnit(1.0f, *fresh), 70);
    EXPECT_EQ(fresh->Buffs.Count(), 0);
    EXPECT_EQ(DamageCalc::Boss2Unit(1.0f, 0), 100);
}

TEST_F(DamageCalcTest, WithoutAnEnemySideTheHitIsZeroAndTheMissingSideLoggedOnce) {
    MakeActiveUnit(1, 100);
    // Takes the trainer manager away while the active unit stays, so the three calls below find
    // one side of the pair missing. They fall back to 0 and None, and share a single error line
    // between them.
    Seam<ITrainerManager>::Remove(trainerSide);
    EXPECT_EQ(DamageCalc::Unit2Trainer(), 0);
    EXPECT_EQ(DamageCalc::Trainer2Unit(1.0f), 0);
    EXPECT_EQ(DamageCalc::CheckWeaknessState(TargetState::UnitToTrainer), W::None);
    EXPECT_EQ(Log().Lines(plat::log::Level::Error).size(), 1u);
}

}  // namespace
