/*
 * Tests boss 1002: the phases set off by the battle's countdown, the stress its hits leave on the
 * unit, its specials and its timed buffs. A phase freezes the battle in SkillActivation while its
 * talk runs, then gives it back to Play with abilities 1 and 8 raised on the boss. Tests reach a
 * phase by setting the countdown, and a strike by overwriting the picked attack after the entry
 * tick. Random draws are scripted in the order in which the strike takes them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/enemy/routines/PendingBossCalls.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "platform/async/Delay.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

// Links the attack row to the ability row in SetUp, and lets a test pick the newly added stress
// out of the unit's buffs.
constexpr int kStress = 77;
constexpr int kStressCategory = static_cast<int>(AbilityCategory::StressDebuff);
constexpr int kAccDown = static_cast<int>(AbilityCategory::AttackAccDown);

class MenheraTest : public RoutineFixture {
  protected:
    void SetUp() override {
        RoutineFixture::SetUp();
        LoadRows<ClientAbilityData>({{{"AbilityID", 1}, {"Category", 13}, {"KeepType", 0}},
                                     {{"AbilityID", 8}, {"Category", 14}, {"KeepType", 0}},
                                     {{"AbilityID", kStress}, {"Category", kStressCategory}, {"KeepType", 0}}});
        LoadRows<ClientEnemyBossAttackData>({{{"BossAttackID", 1}, {"BuffCount", 1}, {"AbilityID", kStress}}});
        withSkill = false;
    }
    void TearDown() override {
        // The hook is static and would outlive the test that set it, so a failing talk line would
        // carry over into the next one.
        PendingBossCalls::menheraBuffTalk = nullptr;
        RoutineFixture::TearDown();
    }

    // attackRate is the chance that a strike takes place at all. It is written into the enemy row
    // before Start so that the boss is built with it.
    BossController& StartMenhera(float attackRate = 1.0f) {
        enemyRows.clear();
        AddEnemyRow(1002);
        enemyRows.back()["BossAttackRate"] = attackRate;
        return Start(1002);
    }

    float ValueOf(BossController& boss, int ability) {
        for (int i = 0; i < boss.Buffs.Count(); ++i)
            if (boss.Buffs[i]->AbilityID == ability) return boss.Buffs[i]->Value;
        // -1 means the boss does not carry the ability; the values expected in these tests are
        // positive.
        return -1.0f;
    }

    // Puts the boss one tick before the strike of this attack.
    void ReadyToStrike(BossController& boss, int attack) {
        // The entry tick makes its own pick and would overwrite the values set below, so it has to
        // be over first.
        RunUntil([&] { return !boss.isFirst; });
        // The strike is due 0.05 s from now, less than one 0.1 s tick, so the very next tick
        // carries it out.
        boss.AttackRate = {attack, 1.0f, boss.time + 0.05f};
        boss.attackType = attack;
    }
};

TEST_F(MenheraTest, WithOneHundredFiftySecondsLeftTheFirstPhaseFiresOnTheFirstRunAndHoldsTheBattleForItsTalk) {
    // 150 lies between the first two phase marks, so the first phase is due at once and the second
    // is not.
    battle->BossCountDownTimer = 150.0f;
    BossController& boss = StartMenhera();
    AdvanceGameMs(100);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    // The talk holds the battle for a little over two seconds: still frozen 2100 ms after the
    // start, free again at 2300 ms.
    AdvanceGameMs(2000);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    AdvanceGameMs(200);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_TRUE(boss.IsAttackMode);
    EXPECT_FALSE(boss.IsAttackMode_1);
    EXPECT_FLOAT_EQ(ValueOf(boss, 1), 20.0f);
    EXPECT_FLOAT_EQ(ValueOf(boss, 8), 5.0f);
}

TEST_F(MenheraTest, WithNinetySecondsLeftFourPhasesFireOnFourTicksAndTheLastAtEightyAlsoForABossOffStage) {
    struct Case {
        const char* what;
        bool appear;
        bool dead;
    };
    for (const Case c :
         {Case{"on stage", true, false}, Case{"not appeared", false, false}, Case{"fallen", true, true}}) {
        SCOPED_TRACE(c.what);
        battle->BossCountDownTimer = 90.0f;
        draws->SetStrict(false);
        BossController& boss = StartMenhera();
        boss.IsAppear = c.appear;
        boss.IsDead = c.dead;
        // Each phase raises ability 1 by 20. Waiting for the exact values in turn shows that the
        // phases fire one after another and that none is skipped.
        const float ability1[] = {20.0f, 40.0f, 60.0f, 80.0f};
        for (float value : ability1) {
            SCOPED_TRACE(value);
            ASSERT_TRUE(RunUntil([&] { return ValueOf(boss, 1) == value; }));
        }
        RunUntil([&] { return battle->CurrentState() == BattleState::Play; });
        EXPECT_TRUE(boss.IsAttackMode && boss.IsAttackMode_1 && boss.IsAttackMode_2 && boss.IsAttackMode_3);
        EXPECT_FLOAT_EQ(ValueOf(boss, 8), 20.0f);
        EXPECT_FALSE(boss.IsAttackMode_4);
        // Less than a second has left the countdown during four phases and their talks, so the
        // fifth, due at 80, cannot have fired yet.
        EXPECT_GT(battle->BossCountDownTimer, 89.0f);
        ASSERT_TRUE(RunUntil([&] { return boss.IsAttackMode_4; }));
        EXPECT_LE(battle->BossCountDownTimer, 80.0f);
        RunUntil([&] { return battle->CurrentState() == BattleState::Play; });
        EXPECT_FLOAT_EQ(ValueOf(boss, 1), 500.0f);
        EXPECT_FLOAT_EQ(ValueOf(boss, 8), 80.0f);
        TearDown();
        SetUp();
    }
}

TEST_F(MenheraTest, AHitAddsStressOnTheUnitsTotalAMissOrAFailedStrikeDrawNone) {
    struct Case {
        const char* what;
        float attackRate;
        float strikeDraw;
        bool avoided;
        float stress;  // -1 none
    };
    const Case cases[] = {
        {"hit", 1.0f, 0.5f, false, 10.0f}, {"miss", 1.0f, 0.5f, true, -1.0f}, {"no strike", 0.5f, 0.6f, false, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BossController& boss = StartMenhera(c.attackRate);
        // Stress the unit already carries. It does not bear the id kStress, so the loop below
        // finds only what the strike added.
        auto old = std::make_shared<BuffData>();
        old->Category = kStressCategory;
        old->Value = 4.5f;
        unit->Buffs.Add(old);
        // At 100 % accuracy-down a draw of 0.5 is a miss.
        if (c.avoided) AddBuff(boss, kAccDown, 100.0f, 0.0f);
        ReadyToStrike(boss, 2);
        draws->PushFloat(c.strikeDraw);
        // The first draw decides whether the strike takes place, the second whether it hits. With
        // a rate of 0.5 and a draw of 0.6 there is no strike, and a second queued draw would be
        // left pending.
        if (c.attackRate >= c.strikeDraw) draws->PushFloat(0.5f);
        AdvanceGameMs(100);
        Frame(3);
        EXPECT_EQ(draws->Pending(), 0u);
        EXPECT_EQ(Hit(), c.stress > 0.0f);
        float added = -1.0f;
        for (int i = 0; i < unit->Buffs.Count(); ++i)
            if (unit->Buffs[i]->AbilityID == kStress) added = unit->Buffs[i]->Value;
        EXPECT_FLOAT_EQ(added, c.stress);
        // The cycle starts anew in all three cases, with or without a hit.
        EXPECT_TRUE(boss.isFirst);
        EXPECT_FALSE(log->Contains("Boss routine failed")) << log->Lines().back();
        TearDown();
        SetUp();
    }
}

TEST_F(MenheraTest, AFailingTalkLineStillGivesTheBattleBackAndTheUnitItsAnimation) {
    PendingBossCalls::menheraBuffTalk = []() -> plat::Task<> {
        // The delay lets the freeze begin first, so the exception arrives while the battle is in
        // SkillActivation.
        co_await plat::Delay(100);
        throw std::runtime_error("the line has no text");
    };
    battle->BossCountDownTimer = 150.0f;
    BossController& boss = StartMenhera();
    AdvanceGameMs(100);
    ASSERT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    AdvanceGameMs(200);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(log->Count("Boss phase failed: the line has no text"), 1);
    // Not tried again on the next ticks.
    AdvanceGameMs(500);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(log->Count("Boss phase failed: the line has no text"), 1);
    // The phase stays marked as done although its talk failed, which keeps the next ticks from
    // starting it again.
    EXPECT_TRUE(boss.IsAttackMode);
}

TEST_F(MenheraTest, TheFirstSpecialUsesThePairOneAndEveryLaterOneThePairTwo) {
    LoadRows<ClientAbilityData>({{{"AbilityID", 1}, {"Category", 13}, {"KeepType", 0}},
                                 {{"AbilityID", 8}, {"Category", 14}, {"KeepType", 0}},
                                 {{"AbilityID", 55}, {"Category", 13}, {"KeepType", 0}},
                                 {{"AbilityID", 56}, {"Category", 14}, {"KeepType", 0}}});
    BossController& boss = StartMenhera();
    withSkill = true;
    LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1},
                                           {"RateID", 1},
                                           {"DamageRate1", 0.1},
                                           {"Speed1", 3.0},
                                           {"AbilityID1", 55},
                                           {"DamageRate2", 0.2},
                                           {"Speed2", 1.5},
                                           {"AbilityID2", 56},
                                           {"CutinTime", 100}}});
    boss.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
    boss.useSpecialSkill = {70, 40, 10};
    RunUntil([&] { return !boss.isFirst; });
    const int uses[] = {55, 56, 56};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        // Attack 0 is the special. Writing it over the pick brings it on at the next tick without
        // lowering the boss's HP to a trigger; the damage rate matches the pair expected for this
        // use.
        boss.AttackRate = {0, n == 0 ? 0.1f : 0.2f, boss.time + 0.05f};
        RunUntil([&] { return boss.SpecialSkillUseCount == n + 1 && battle->CurrentState() == BattleState::Play; });
        Frame(3);
        EXPECT_EQ(unit->Buffs[unit->Buffs.Count() - 1]->AbilityID, uses[n]);
        // Waits for the next entry tick, whose pick would otherwise replace the attack forced in
        // the next round.
        RunUntil([&] { return !boss.isFirst; });
    }
    // Three specials leave two buffs: the second use of ability 56 adds no further entry.
    EXPECT_EQ(unit->Buffs.Count(), 2);
}

TEST_F(MenheraTest, TimedBuffsLoseOneTickEachAndLeaveTogetherWhileAPermanentStays) {
    BossController& boss = StartMenhera();
    // Both timed buffs end on the same tick with the permanent one between them, so removing one
    // must not disturb the others.
    AddBuff(boss, 13, 1.0f, 0.1f);
    auto lasting = AddBuff(boss, 13, 1.0f, 0.0f);
    AddBuff(boss, 13, 1.0f, 0.1f);
    boss.IsDead = true;  // a fallen Menhera still counts down
    AdvanceGameMs(100);
    ASSERT_EQ(boss.Buffs.Count(), 1);
    EXPECT_EQ(boss.Buffs[0], lasting);
}

}  // namespace
