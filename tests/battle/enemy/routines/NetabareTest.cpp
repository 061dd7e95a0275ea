/*
 * Covers boss 1004: the charge it gathers from being hit, its three HP phases and its special with
 * a mark on the unit. The boss is brought to a waiting pick by StartNetabare, and StrikeNext lets
 * that pick land while queueing the draws it needs. The charge lives in netabareAttack; a normal
 * hit spends it, a special leaves it alone. Phase changes are decided at the end of a cycle, so
 * those tests set the HP first and then let one strike through.
 */
#include <gtest/gtest.h>

#include <climits>

#include "battle/DamageCalc.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

// The ability the first special puts on the unit and the second one looks for.
constexpr int kMark = 60;

class NetabareTest : public RoutineFixture {
  protected:
    void SetUp() override {
        RoutineFixture::SetUp();
        // Attack 4 is phase 1's pick on any draw, 5 and 6 likewise in their phases.
        attack = {{"Attack1", 1.0}, {"Rate1", 0.0}, {"Speed1", 3.0}, {"Attack2", 1.0}, {"Rate2", 0.0}, {"Speed2", 3.0},
                  {"Attack3", 1.0}, {"Rate3", 0.0}, {"Speed3", 3.0}, {"Attack4", 2.0}, {"Rate4", 1.0}, {"Speed4", 3.0},
                  {"Attack5", 1.0}, {"Rate5", 1.0}, {"Speed5", 3.0}, {"Attack6", 1.0}, {"Rate6", 1.0}, {"Speed6", 3.0}};
        LoadRows<ClientAbilityData>({{{"AbilityID", kMark}, {"Category", 13}, {"KeepType", 0}}});
    }

    BossController& StartNetabare() {
        enemyRows.clear();
        AddEnemyRow(1004);
        enemyRows.back()["BossAttackRate"] = 1.0;
        draws->PushFloat(0.5f);  // the entry pick
        BossController& boss = Start(1004);
        RunUntil([&] { return !boss.isFirst; });
        return boss;
    }

    // Lets the current pick strike on the next tick: draws for the strike chance, the miss and the next pick.
    void StrikeNext(BossController& boss, bool special = false) {
        std::get<2>(boss.AttackRate) = boss.time + 0.05f;
        // A special strike takes neither the strike chance nor the miss draw, so only the next
        // pick is queued for it.
        if (!special) draws->PushFloat(0.5f).PushFloat(0.5f);
        draws->PushFloat(0.5f);
    }
};

TEST_F(NetabareTest, HitsDuringAnEvenWindUpChargeTheNextNormalHitWhichThenStartsAgainFromNothing) {
    BossController& boss = StartNetabare();
    ASSERT_EQ(boss.attackType, 4);
    boss.Attack = 101;
    for (int i = 0; i < 3; ++i) {
        draws->PushFloat(1.0f);  // every hit draws for life steal; this unit steals none
        Await(boss.Damage());
    }
    // Three hits with Attack at 101 bring the charge to 90, that is 30 a hit.
    EXPECT_EQ(boss.netabareAttack, 90);
    AdvanceGameMs(100);
    // 2.0 is the damage rate of attack 4 in the fixture's row. The charge is added on top of that
    // damage and is not multiplied by the rate, both in the announced damage and in the HP lost.
    const int plain = DamageCalc::Boss2UnitPreview(2.0f, 0);
    EXPECT_EQ(boss.targetTempDamage, plain + 90);
    StrikeNext(boss);
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_EQ(unit->HpMax - unit->Hp, plain + 90);
    EXPECT_EQ(boss.netabareAttack, 0);
    // An empty queue shows that the hits and the strike took exactly the draws set out for them.
    EXPECT_EQ(draws->Pending(), 0u);
}

TEST_F(NetabareTest, ACycleEndPicksThePhaseByHpAndPhaseOneCanGoStraightToThree) {
    struct Case {
        float rate;
        bool phase2;
        bool phase3;
        int attack;
    };
    // At 0.3 of the HP the boss is already in phase 2, and just below it in phase 3. The 0.29 case
    // starts from phase 1 and ends with both flags up, so going straight to attack 6 leaves no
    // flag behind.
    for (const Case c : {Case{0.7f, false, false, 4}, Case{0.3f, true, false, 5}, Case{0.29f, true, true, 6}}) {
        SCOPED_TRACE(c.rate);
        BossController& boss = StartNetabare();
        // Adding 0.5 rounds to the nearest point. A plain cast could drop one point, as 0.7f lies
        // slightly under 0.7, and that matters for values on a border.
        boss.Hp = static_cast<int>(c.rate * static_cast<float>(boss.HpMax) + 0.5f);
        boss.useSpecialSkill = {70, 40, 10};  // no special in the way
        StrikeNext(boss);
        AdvanceGameMs(100);
        Frame(3);
        EXPECT_EQ(boss.IsAttackMode_1, c.phase2);
        EXPECT_EQ(boss.IsAttackMode_2, c.phase3);
        EXPECT_EQ(std::get<0>(boss.AttackRate), c.attack);
        TearDown();
        SetUp();
    }
}

TEST_F(NetabareTest, TheFirstSpecialMarksTheUnitAndALaterOneKillsAMarkedUnitWithoutWrappingTheCharge) {
    struct Case {
        const char* what;
        bool marked;
        bool dead;
    };
    for (const Case c : {Case{"marked", true, true}, Case{"unmarked", false, false}}) {
        SCOPED_TRACE(c.what);
        BossController& boss = StartNetabare();
        // Both strikes do little damage, so a fall cannot come from the damage itself. The second
        // strike names no ability, which is why an unmarked unit ends with none.
        LoadRows<ClientBossSpecialSkillData>({{{"SpecialSkillID", 1},
                                               {"RateID", 1},
                                               {"DamageRate1", 0.1},
                                               {"Speed1", 3.0},
                                               {"AbilityID1", kMark},
                                               {"DamageRate2", 0.1},
                                               {"Speed2", 3.0},
                                               {"AbilityID2", 0},
                                               {"CutinTime", 100}}});
        boss.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
        boss.useSpecialSkill = {70, 40, 10};
        // Attack number 0 selects the special. The strike time given here is replaced at once by
        // StrikeNext.
        boss.AttackRate = {0, 0.1f, 0.0f};
        StrikeNext(boss, true);
        RunUntil([&] { return boss.SpecialSkillUseCount == 1 && battle->CurrentState() == BattleState::Play; });
        Frame(3);
        ASSERT_EQ(unit->Buffs.Count(), 1);
        // Taking the mark off by hand gives the control case: the same second special, but on a
        // unit without the mark.
        if (!c.marked) unit->Buffs.RemoveAt(0);
        unit->Hp = unit->HpMax;
        boss.netabareAttack = 90;
        // The next cycle has to be entered first, because its pick would overwrite the attack set
        // below.
        RunUntil([&] { return !boss.isFirst; });
        boss.AttackRate = {0, 0.1f, 0.0f};
        StrikeNext(boss, true);
        // Waits for the end of the activation and not for Play, since the marked unit has fallen
        // by then and the battle may have moved on to another state.
        RunUntil(
            [&] { return boss.SpecialSkillUseCount == 2 && battle->CurrentState() != BattleState::SkillActivation; });
        Frame(3);
        EXPECT_EQ(unit->Hp == 0, c.dead);
        EXPECT_EQ(unit->Buffs.Count(), c.marked ? 1 : 0);
        EXPECT_EQ(boss.netabareAttack, 90);  // a special strike keeps the charge
        TearDown();
        SetUp();
    }
}

}  // namespace
