/*
 * Steps boss routines through 100 ms game ticks with scripted random draws and checks when ability
 * 171 or 172 lands on the unit as a buff. Tests change the attack row and enemy rows first,
 * because Start copies that row into the master data and builds the boss from it. They then adjust
 * the live boss and advance time. The count of pending draws serves as evidence too: it shows on
 * which tick a routine drew and whether it drew more or less than expected.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/BuffManager.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

class BakuhaYokokuTest : public RoutineFixture {
  protected:
    void SetUp() override {
        RoutineFixture::SetUp();
        // Both rows share category 13, yet the two-boss test expects the unit to hold 171 and 172
        // together.
        LoadRows<ClientAbilityData>({{{"AbilityID", 171}, {"Category", 13}, {"KeepType", 0}},
                                     {{"AbilityID", 172}, {"Category", 13}, {"KeepType", 0}}});
        withSkill = false;
    }

    bool Has(int ability) const {
        for (int i = 0; i < unit->Buffs.Count(); ++i)
            if (unit->Buffs[i]->AbilityID == ability) return true;
        return false;
    }
};

TEST_F(BakuhaYokokuTest, AFallenSizeDrawsForAThrowAfterItsIntervalOfTicks) {
    struct Case {
        float speed;
        int firstDrawTick;
    };
    // At speed 2.0 the queued draw must survive 19 ticks and go on the 20th; at 0.0 the waiting
    // loop runs zero times and the first tick draws.
    for (const Case c : {Case{2.0f, 20}, Case{3.0f, 31}, Case{0.0f, 1}}) {
        SCOPED_TRACE(c.speed);
        attack["Ext1Speed"] = c.speed;
        attack["Ext1Rate"] = -1.0;
        enemyRows.clear();
        AddEnemyRow(1005);
        BossController& small = Start(1005);
        small.IsDead = true;
        manager->ActiveBoss = nullptr;
        draws->PushInt(0);
        for (int tick = 1; tick < c.firstDrawTick; ++tick) AdvanceGameMs(100);
        EXPECT_EQ(draws->Pending(), 1u);
        AdvanceGameMs(100);
        EXPECT_EQ(draws->Pending(), 0u);
        EXPECT_FALSE(small.IsBossBakuhaYokoky_S_Action);  // a negative rate never throws
        EXPECT_TRUE(log->Contains("S Dead Start"));
        TearDown();
        // Leaves a live fixture for the next case, and after the last one for the TearDown that
        // gtest runs itself. The attack row is a member initialised once per test object, so edits
        // to it survive this reset.
        SetUp();
    }
}

TEST_F(BakuhaYokokuTest, AThrowLandsItsBombOnceItsTimeIsPastTheWindUpAndBothSizesCanBomb) {
    attack["Ext1Speed"] = 0.0;
    attack["Ext1Rate"] = 99.0;
    enemyRows.clear();
    AddEnemyRow(1005);
    AddEnemyRow(1006);
    // Start builds a single boss, so this test repeats its row loading by hand for two.
    Build({1005, 1006});
    for (int i = 0; i < 2; ++i) {
        auto row = attack;
        row["EnemyID"] = 1005 + i;
        LoadRows<ClientBossAttackData>({row});
        Boss(i).BossAttackRateData = ClientBossAttackData::Instance()->Find(1005 + i);
        Boss(i).IsDead = true;
        Boss(i).BaseAnimationTime2 = 0.5f;
    }
    SetState(BattleState::Play);
    // One draw per boss. A draw of 99 against a rate of 99 still throws, so the limit is
    // inclusive.
    draws->PushInt(99).PushInt(99);
    AdvanceGameMs(100);
    EXPECT_TRUE(Boss(0).IsBossBakuhaYokoky_S_Action);
    EXPECT_TRUE(Boss(1).IsBossBakuhaYokoky_M_Action);
    AdvanceGameMs(500);  // the 5th throw tick: T equals 0.5
    EXPECT_FALSE(Has(171) || Has(172));
    // The sixth throw tick brings the time to about 0.6, past the 0.5 wind-up.
    AdvanceGameMs(100);
    EXPECT_TRUE(Has(171));
    EXPECT_TRUE(Has(172));
}

TEST_F(BakuhaYokokuTest, OnlyTheSmallerSizesBombWithTheirSecondAttack) {
    struct Case {
        int id;
        int bomb;  // 0 none
        bool drawsStrike;
    };
    for (const Case c : {Case{1005, 171, false}, Case{1006, 172, true}, Case{1007, 0, true}}) {
        SCOPED_TRACE(c.id);
        attack["Rate1"] = 0.0;
        enemyRows.clear();
        AddEnemyRow(c.id);
        enemyRows.back()["BossAttackRate"] = 1.0;
        draws->PushFloat(1.0f);  // the entry pick: attack 2
        BossController& boss = Start(c.id);
        RunUntil([&] { return !boss.isFirst; });
        ASSERT_EQ(boss.attackType, 2);
        // Puts the strike time half a tick ahead, so the next 100 ms step crosses it.
        std::get<2>(boss.AttackRate) = boss.time + 0.05f;
        // Draws are consumed in order, so the strike's value must be queued before the miss and
        // the next pick. Boss 1005 uses two here, the others three.
        if (c.drawsStrike) draws->PushFloat(0.5f);
        draws->PushFloat(0.5f).PushFloat(1.0f);  // the miss, the next pick
        AdvanceGameMs(100);
        EXPECT_TRUE(Hit());
        EXPECT_EQ(Has(171), c.bomb == 171);
        EXPECT_EQ(Has(172), c.bomb == 172);
        EXPECT_EQ(draws->Pending(), 0u);
        TearDown();
        SetUp();
    }
}

TEST_F(BakuhaYokokuTest, TheLargeSizesSpecialWindUpRewritesItsSpeedSoTheNextSpecialDividesAgain) {
    enemyRows.clear();
    AddEnemyRow(1007);
    enemyRows.back()["BossAttackRate"] = 1.0;
    draws->SetStrict(false);
    BossController& large = Start(1007);
    // The entry has to finish first, since the test then overwrites the attack choice and sets
    // isFirst again to start a new wind-up.
    RunUntil([&] { return !large.isFirst; });
    LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1},
                                           {"RateID", 1},
                                           {"DamageRate1", 2.0},
                                           {"Speed1", 2.0},
                                           {"AbilityID1", 171},
                                           {"DamageRate2", 1.0},
                                           {"Speed2", 2.0},
                                           {"AbilityID2", 172},
                                           {"CutinTime", 300}}});
    large.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
    large.Speed = 4.0f;
    large.AttackRate = {0, 2.0f, large.Speed / 2.0f};
    large.isFirst = true;
    AdvanceGameMs(100);
    EXPECT_TRUE(Playing("Wait"));
    // The wind-up stores its result back: 4.0 becomes 2.0, so another special would start from
    // 2.0.
    EXPECT_FLOAT_EQ(large.Speed, 2.0f);
    std::get<2>(large.AttackRate) = large.time + 0.05f;
    AdvanceGameMs(100);
    EXPECT_TRUE(Playing("Deathblow"));
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    // The special leaves Play while it runs, so the hit and buffs are checked only after Play
    // returns.
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
    EXPECT_TRUE(Hit());
    EXPECT_TRUE(Has(171));
    // The skill row names both abilities, but only the first is applied.
    EXPECT_FALSE(Has(172));
}

}  // namespace
