/*
 * Checks the attack cycle of a party unit tick by tick: when it strikes, how critical and accuracy
 * draws are decided, what the panel shows, when the voice plays, and how buffs and animation
 * behave while the battle is stopped. Most tests first run to one attack, so that the next cycle
 * starts from a known point. Random results are forced by queuing draws just before the attack
 * that uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BuffManager.h"
#include "battle/DamageCalc.h"
#include "tests/battle/PartyCombatFixture.h"

using namespace plat;

namespace {

class PartyCombat : public PartyCombatFixture {};

TEST_F(PartyCombat, AUnitOfSpeedThreeAttacksOnTheThirtyFirstTickOfItsCycle) {
    Fighting();
    // Uses up the opening attack, so the ticks below are counted from the start of a fresh cycle.
    ASSERT_TRUE(UntilAttack());
    Ticks(30);
    EXPECT_EQ(lumo->hitsTaken.size(), 1u) << "thirty steps of 0.1 stay below 3.0";
    Ticks(1);
    EXPECT_EQ(lumo->hitsTaken.size(), 2u);
    EXPECT_FALSE(active->IsCriticalHit);
}

TEST_F(PartyCombat, ATimerThatLandsExactlyOnItsIntervalStrikesOnThatTick) {
    Fighting();
    ASSERT_TRUE(UntilAttack());
    // A speed-up of 150 makes the factor 2.5: each tick adds exactly 0.25, the 12th reaches 3.0 itself.
    active->Buffs.Add(Permanent(13, 150.0f));
    const size_t hits = lumo->hitsTaken.size();
    // Eleven ticks reach 2.75. As 0.25 is exact in binary, the twelfth lands on 3.0 without
    // rounding, which shows that reaching the interval is enough.
    Ticks(11);
    EXPECT_EQ(lumo->hitsTaken.size(), hits);
    Ticks(1);
    EXPECT_EQ(lumo->hitsTaken.size(), hits + 1) << "the tick that brings the timer to its interval strikes";
}

TEST_F(PartyCombat, AFullSpeedDownStopsTheTimerAndTheUnitNeverAttacks) {
    Fighting();
    ASSERT_TRUE(UntilAttack());
    // A speed-down of 100 brings the factor to 0. At normal speed, 100 ticks would add 10 to the
    // timer and pass the interval of 3.0 several times.
    active->Buffs.Add(Permanent(1002, 100.0f));
    const size_t hits = lumo->hitsTaken.size();
    Ticks(100);
    EXPECT_EQ(lumo->hitsTaken.size(), hits);
    EXPECT_LE(active->time, 0.1f);
}

TEST_F(PartyCombat, TheCriticalDrawAddsTheAbilityAndBothBuffsAndIsSeenOnlyByTheEnemysFirstStep) {
    struct Case {
        std::string name;
        float a600, b142, b152, draw;
        bool crit;
    };
    const std::vector<Case> cases = {
        {"no chance, draw 0.01", 0, 0, 0, 0.01f, false},
        {"a draw equal to the chance crits", 20, 10, 0, 0.3f, true},
        {"just above the chance", 20, 10, 0, 0.31f, false},
        {"all three add up", 10, 10, 10, 0.3f, true},
        {"a sum of 100 crits on the highest draw", 50, 30, 20, 1.0f, true},
    };
    // The chance is the sum of the three values in percent, and a draw equal to it still crits: 20
    // + 10 + 0 gives 0.30, so 0.3 crits and 0.31 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new battle, because abilities and buffs from the previous one would add
        // to the chance.
        TearDown();
        SetUp();
        Fighting();
        ASSERT_TRUE(UntilAttack());
        ClientAbilityData::Data crit;
        crit.AbilityID = 600;
        crit.Category = 600;
        crit.ActivateType = 1;
        crit.Value = c.a600;
        active->Abilities.push_back(crit);
        if (c.b142 > 0) active->Buffs.Add(Permanent(142, c.b142));
        if (c.b152 > 0) active->Buffs.Add(Permanent(152, c.b152));
        // Queued after the first attack, so that the next attack is the one that takes this draw.
        Rand().PushFloat(c.draw);
        ASSERT_TRUE(UntilAttack());
        ASSERT_FALSE(lumo->critsSeen.empty());
        // The flag is read from what the enemy recorded during the hit, since the unit has already
        // cleared its own by now.
        EXPECT_EQ(lumo->critsSeen.back(), c.crit);
        EXPECT_FALSE(active->IsCriticalHit) << "cleared right after the hit started";
    }
}

TEST_F(PartyCombat, AnAccuracyDownOfThirtyMissesOnADrawOfPointThreeAndHitsOnPointThreeOne) {
    Fighting();
    ASSERT_TRUE(UntilAttack());
    active->Buffs.Add(Permanent(1003, 30.0f));
    const size_t hits = lumo->hitsTaken.size();
    // The first draw decides the critical hit and the second the accuracy. 1.0 rules out a
    // critical hit, and 0.3 equals the 30 % chance to miss, which counts as a miss.
    Rand().PushFloat(1.0f).PushFloat(0.3f);
    ASSERT_TRUE(UntilAttack());
    EXPECT_EQ(Misses(), 1u);
    EXPECT_EQ(lumo->hitsTaken.size(), hits);
    Rand().PushFloat(1.0f).PushFloat(0.31f);
    ASSERT_TRUE(UntilAttack());
    EXPECT_EQ(Misses(), 1u);
    EXPECT_EQ(lumo->hitsTaken.size(), hits + 1);
}

TEST_F(PartyCombat, ThePanelShowsThePreviewColourAndTheRateLabelOfTheMatchup) {
    struct Case {
        int slot;  // units 101 to 103 of elements 1 to 3 against element 2
        Color colour;
        std::string rate;
    };
    // Against element 2, unit 102 is of the same element (0.75), 103 is neutral (1.0) and 101
    // beats it (1.5), which matches the numbers in the labels.
    const std::vector<Case> cases = {
        {2, {0.196f, 0.431f, 1.0f, 1.0f}, "BattleText_75"},
        {3, {1.0f, 0.784f, 0.196f, 1.0f}, "BattleText_100"},
        {1, {1.0f, 0.117f, 0.215f, 1.0f}, "BattleText_150"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        TearDown();
        SetUp();
        Fighting(c.slot);
        Ticks(2);
        auto panel = units->battleUnitUI;
        // The expected text comes from the live calculation, so this ties the panel to DamageCalc
        // and does not fix the damage figure itself.
        EXPECT_EQ(panel->TargetTempDamageText->GetText(), std::to_string(DamageCalc::Unit2Trainer()));
        EXPECT_EQ(panel->TargetTempDamageText->GetColor(), c.colour);
        ASSERT_TRUE(panel->RateSprite->GetSprite());
        EXPECT_EQ(panel->RateSprite->GetSprite()->Name(), c.rate);
    }
}

TEST_F(PartyCombat, TheAttackVoicePlaysOncePerCycle) {
    Fighting();
    ASSERT_TRUE(UntilAttack());
    const int before = Plays("Attack");
    ASSERT_TRUE(UntilAttack());
    EXPECT_EQ(Plays("Attack"), before + 1);
    ASSERT_TRUE(UntilAttack());
    EXPECT_EQ(Plays("Attack"), before + 2);
}

TEST_F(PartyCombat, TheAttackVoiceWaitsForTheEventTimeStretchedByTheAnimationSpeed) {
    Fighting();
    ASSERT_TRUE(UntilAttack());
    // Event at 0.5 of a 1 s clip played at 1 / 3: 0.5 + (0.5 - 0.5 / 3) = 0.83, reached on the 9th tick.
    const int before = Plays("Attack");
    // Eight ticks make 0.8 s, just short of 0.83.
    Ticks(8);
    EXPECT_EQ(Plays("Attack"), before);
    Ticks(1);
    EXPECT_EQ(Plays("Attack"), before + 1);
}

TEST_F(PartyCombat, TimedBuffsCountDownOnEveryLivingUnitOnlyWhileTheBattleRuns) {
    Fighting();
    auto bench = Slot(2);
    for (BattleState stopped : {BattleState::Pause, BattleState::SkillActivation, BattleState::UnitChange}) {
        SCOPED_TRACE(BattleStateName(stopped));
        // 0.05 s is shorter than a single tick, so surviving five ticks proves that the countdown
        // stands still. Each round ends with both buffs gone, which lets the next one expect a
        // count of 1 again.
        active->Buffs.Add(Timed(13, 10.0f, 0.05f));
        bench->Buffs.Add(Timed(13, 10.0f, 0.05f));
        battle->_State.SetValue(stopped);
        Ticks(5);
        EXPECT_EQ(active->Buffs.Count(), 1);
        EXPECT_EQ(bench->Buffs.Count(), 1);
        battle->_State.SetValue(BattleState::Play);
        Ticks(1);
        EXPECT_EQ(active->Buffs.Count(), 0);
        EXPECT_EQ(bench->Buffs.Count(), 0) << "bench units count down too";
    }
}

TEST_F(PartyCombat, FreezingStopsTheModelAndResumingGivesTheWaitAttackItsSpeedBack) {
    Fighting();
    // A few ticks bring the model into its attack wait, which has two possible states, so either
    // name is accepted.
    Ticks(3);
    ASSERT_TRUE(active->UnitAnim->GetCurrentStateInfo().IsName("WaitAttack") ||
                active->UnitAnim->GetCurrentStateInfo().IsName("WaitAttack1"));
    active->StopAnimation(true);
    EXPECT_EQ(active->UnitAnim->Speed(), 0.0f);
    active->StopAnimation(false);
    EXPECT_EQ(active->UnitAnim->Speed(), active->animationSpeed);
    // Outside the attack wait, resuming sets the normal speed 1.0 and not animationSpeed.
    active->UnitAnim->Play("Wait");
    active->StopAnimation(true);
    active->StopAnimation(false);
    EXPECT_EQ(active->UnitAnim->Speed(), 1.0f);
}

}  // namespace
