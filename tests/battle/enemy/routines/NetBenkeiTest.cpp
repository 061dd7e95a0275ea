/*
 * Checks the routine of boss 1001, whose behaviour changes with the number of times it has fallen.
 * Enter starts the boss, sets the flags for a given number of falls and runs up to the end of the
 * entry, so that the first pick already sees the phase. From there the tests cover the attack
 * picks, the debuff sequence on a hit, the special check, the stance that blocks switching, the
 * counter, the buff countdown and the icons. Phases are reached by setting fields directly, not by
 * playing the falls out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/BuffData.h"
#include "battle/BuffManager.h"
#include "battle/UnitManager.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientEnemyBossAttackData.h"
#include "platform/ui/Image.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

// The ability the active unit holds while the stance forbids switching.
constexpr int kStance = 161;

class NetBenkeiTest : public RoutineFixture {
  protected:
    void SetUp() override {
        RoutineFixture::SetUp();
        attack = {{"Attack1", 1.0}, {"Rate1", 1.0}, {"Speed1", 3.0}, {"Attack2", 1.0}, {"Rate2", 1.0}, {"Speed2", 3.0},
                  {"Attack3", 1.0}, {"Rate3", 1.0}, {"Speed3", 3.0}, {"Attack4", 1.0}, {"Rate4", 1.0}, {"Speed4", 3.0},
                  {"Attack5", 1.0}, {"Rate5", 1.0}, {"Speed5", 3.0}, {"Attack6", 1.0}, {"Rate6", 1.0}, {"Speed6", 3.0}};
        LoadRows<ClientAbilityData>({{{"AbilityID", kStance}, {"Category", 13}, {"KeepType", 0}},
                                     {{"AbilityID", 201}, {"Category", 13}, {"KeepType", 0}},
                                     {{"AbilityID", 202}, {"Category", 13}, {"KeepType", 0}}});
        // These two rows form one sequence under BossAttackID 1, ordered by BuffCount: 201 first,
        // then 202.
        LoadRows<ClientEnemyBossAttackData>({{{"BossAttackID", 1}, {"BuffCount", 1}, {"AbilityID", 201}},
                                             {{"BossAttackID", 1}, {"BuffCount", 2}, {"AbilityID", 202}}});
        withSkill = false;
    }

    // Phase flags as the revivals leave them after this many falls.
    static void SetPhase(BossController& boss, int falls) {
        // The flags add up: after 2 falls IsAttackMode, IsAttackMode_1 and IsAttackMode_2 are
        // true, while IsAttackMode_3 and IsAttackMode_4 are false.
        boss.BossBenkeiDeadCount = falls;
        boss.IsAttackMode = boss.IsAttackMode_1 = falls >= 1;
        boss.IsAttackMode_2 = falls >= 2;
        boss.IsAttackMode_3 = falls >= 3;
        boss.IsAttackMode_4 = falls >= 4;
    }

    // Only builds the boss. Unlike Start it neither makes it active nor sets the battle to Play,
    // which is enough for a test that calls a routine directly.
    BossController& StartBenkei() {
        enemyRows.clear();
        AddEnemyRow(1001);
        enemyRows.back()["BossAttackRate"] = 1.0;
        Build({1001});
        return Boss(0);
    }

    // Phases 3 and 5 draw their entry pick; the others have one attack.
    BossController& Enter(int falls, float pickDraw = 0.0f) {
        if (falls == 2 || falls == 4) draws->PushFloat(pickDraw);
        BossController& boss = Start(1001);
        // Has to come between Start and the first tick, because the entry chooses the attack and
        // the icons from these flags.
        SetPhase(boss, falls);
        RunUntil([&] { return !boss.isFirst; });
        return boss;
    }

    // The strike chance and the miss draw; phase 1's pick draws nothing.
    void StrikeNext(BossController& boss) {
        // After a strike the cycle may be starting again, and its entry makes a new pick. Waiting
        // for the entry to finish keeps the strike time set below from being replaced.
        RunUntil([&] { return !boss.isFirst; });
        std::get<2>(boss.AttackRate) = boss.time + 0.05f;
        draws->PushFloat(0.5f).PushFloat(0.5f);
    }
};

TEST_F(NetBenkeiTest, EachPhasePicksItsAttacks) {
    struct Case {
        int falls;
        float draw;
        int attack;
    };
    // The weighted phases take the first candidate on a draw of 0.
    const Case cases[] = {{0, 0.0f, 1}, {1, 0.0f, 3}, {2, 0.0f, 1}, {3, 0.0f, 3}, {4, 0.0f, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.falls);
        enemyRows.clear();
        AddEnemyRow(1001);
        enemyRows.back()["BossAttackRate"] = 1.0;
        // The phases with a single attack have nothing queued, and the weighted ones have just
        // their entry pick, so later draws are not held to the queue.
        draws->SetStrict(false);
        BossController& boss = Enter(c.falls, c.draw);
        EXPECT_EQ(boss.attackType, c.attack);
        TearDown();
        SetUp();
    }
}

TEST_F(NetBenkeiTest, AHitTakesTheSequenceDebuffOffOrLogsTheFirstAbilityOfTheSequence) {
    enemyRows.clear();
    AddEnemyRow(1001);
    enemyRows.back()["BossAttackRate"] = 1.0;
    BossController& boss = Enter(0);
    ASSERT_FALSE(boss.BossAttackData.empty());
    // The unit already holds the second ability of the sequence. The first hit takes it off and
    // logs no effect; the second hit finds nothing to take off and logs 201, the first of the
    // sequence.
    BuffManager::Add(*unit, 202);
    StrikeNext(boss);
    AdvanceGameMs(100);
    EXPECT_TRUE(Hit());
    EXPECT_EQ(unit->Buffs.Count(), 0);
    EXPECT_FALSE(log->Contains("Effect : "));
    StrikeNext(boss);
    AdvanceGameMs(100);
    EXPECT_EQ(log->Count("Effect : 201"), 1);
    // A sequence without its first row logs the bare prefix and still ends its cycle.
    LoadRows<ClientEnemyBossAttackData>({{{"BossAttackID", 1}, {"BuffCount", 2}, {"AbilityID", 202}}});
    StrikeNext(boss);
    AdvanceGameMs(100);
    // The bare prefix is counted once, and the earlier line for 201 is not part of that count.
    EXPECT_EQ(log->Count("Effect : "), 1);
    // Depending on the frame, the new cycle is either about to be entered or has just begun, so
    // both are accepted as proof that the old one ended.
    EXPECT_TRUE(boss.isFirst || boss.time < 0.2f);
}

TEST_F(NetBenkeiTest, TheSpecialCheckRunsOnlyAfterTheSecondAndFourthFallsOnceEach) {
    for (int falls = 0; falls <= 4; ++falls) {
        SCOPED_TRACE(falls);
        // SetUp turns withSkill off again at the end of each pass, so it has to be raised in every
        // round before the boss is built.
        withSkill = true;
        enemyRows.clear();
        AddEnemyRow(1001);
        enemyRows.back()["BossAttackRate"] = 1.0;
        draws->SetStrict(false);
        draws->PushFloat(0.0f);
        BossController& boss = Start(1001);
        SetPhase(boss, falls);
        boss.Hp = 1;  // every trigger of the rate row is due
        RunUntil([&] { return !boss.isFirst; });
        // Only 2 and 4 falls make the check, and each leaves its own mark: BenkeiSkill1 after the
        // second fall, BenkeiSkill2 after the fourth. With 0, 1 or 3 falls the check is skipped
        // even at 1 HP.
        const bool checked = falls == 2 || falls == 4;
        EXPECT_EQ(boss.IsSpecialSkill, checked);
        EXPECT_EQ(boss.BenkeiSkill1, falls == 2);
        EXPECT_EQ(boss.BenkeiSkill2, falls == 4);
        TearDown();
        SetUp();
    }
}

TEST_F(NetBenkeiTest, TheStanceDrawsOnTheTwentySecondStepAndHalfTheDrawsBlockSwitching) {
    struct Case {
        int falls;
        int draw;
        bool stance;
    };
    // Draws 49 and 50 fix the border: 49 leaves switching free, 50 blocks it. After 1 or 3 falls
    // there is no stance, so the draw value in those rows is never queued.
    const Case cases[] = {{0, 49, false}, {0, 50, true}, {2, 99, true}, {1, 99, false}, {3, 99, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.falls) + " " + std::to_string(c.draw));
        enemyRows.clear();
        AddEnemyRow(1001);
        enemyRows.back()["BossAttackRate"] = 1.0;
        Enter(c.falls);
        draws->SetStrict(false);
        const bool stancePhase = c.falls % 2 == 0;
        if (stancePhase) draws->PushInt(c.draw);
        // The first step (a frame after the entry) marks the phase; the 22nd draws.
        AdvanceGameMs(2050);
        // Steps are 0.1 s apart, so the 21st falls near 2.0 s and the 22nd near 2.1 s. At 2050 ms
        // the draw must still be waiting, and at 2150 ms it must be gone.
        EXPECT_FALSE(units->IsChangeDisable);
        EXPECT_EQ(draws->Pending(), stancePhase ? 1u : 0u);
        AdvanceGameMs(100);
        EXPECT_EQ(draws->Pending(), 0u);
        EXPECT_EQ(units->IsChangeDisable, c.stance);
        // The block has two sides that must agree: the flag on the unit manager and the ability on
        // the active unit.
        bool has = false;
        for (int i = 0; i < unit->Buffs.Count(); ++i) has = has || unit->Buffs[i]->AbilityID == kStance;
        EXPECT_EQ(has, c.stance);
        TearDown();
        SetUp();
    }
}

TEST_F(NetBenkeiTest, ReflectedHitsHalfASecondApartEachStopTheirCounterAfterItsOwnTime) {
    enemyRows.clear();
    AddEnemyRow(1001);
    BossController& boss = StartBenkei();
    // The two calls are not awaited, so they overlap: the first starts at 0 ms and the second at
    // 500 ms.
    boss.CO_NetBenkeiCounter2().Forget();
    AdvanceGameMs(500);
    boss.CO_NetBenkeiCounter2().Forget();
    AdvanceGameMs(420);
    // The checks fall at 920, 960, 1400 and 1480 ms. The first stop must come between 920 and 960;
    // the second call is then 900 ms old at 1400 and has stopped by 1480, so it runs its own time
    // and is not ended by the first.
    EXPECT_EQ(log->Count("CounterStop"), 0);
    AdvanceGameMs(40);
    EXPECT_EQ(log->Count("CounterStop"), 1);
    AdvanceGameMs(440);
    EXPECT_EQ(log->Count("CounterStop"), 1);
    AdvanceGameMs(80);
    EXPECT_EQ(log->Count("CounterStop"), 2);
}

// Each step logs what is left of a timed buff's second: 11 s less one 0.1 s step is 10.9 in single
// precision, whose part after the second is 0.899999619; the general format gives 0.8999996.
TEST_F(NetBenkeiTest, TheCountdownLogsTheBuffsFractionInTheGeneralFormat) {
    BossController& boss = Enter(0);
    auto buff = std::make_shared<BuffData>();
    buff->AbilityID = 201;
    buff->Category = 13;
    buff->KeepType = BuffData::kKeepTimed;
    buff->Time = 11.0f;
    // Added straight to the list with its time already set to 11. The test keeps the shared
    // pointer and watches the countdown through it.
    boss.Buffs.Add(buff);
    ASSERT_TRUE(RunUntil([&] { return buff->Time < 11.0f; }));
    EXPECT_EQ(log->Count("0.8999996"), 1);
    // A fixed format with six decimals would round the value to 0.900000, so this line rules that
    // format out.
    EXPECT_EQ(log->Count("0.900000"), 0);
}

TEST_F(NetBenkeiTest, TheIconsFollowThePhase) {
    // Indexed by the number of falls. The last phase is the one that shows the counter as well, in
    // the second icon.
    const char* const ability1[] = {"Ability_NoChange", "Ability_Counter", "Ability_NoChange", "Ability_Counter",
                                    "Ability_NoChange"};
    for (int falls = 0; falls <= 4; ++falls) {
        SCOPED_TRACE(falls);
        enemyRows.clear();
        AddEnemyRow(1001);
        enemyRows.back()["BossAttackRate"] = 1.0;
        draws->SetStrict(false);
        BossController& boss = Enter(falls);
        if (!manager->Ability1) manager->Ability1 = plat::GameObject::Create("A1")->AddComponent<plat::Image>();
        if (!manager->Ability2) manager->Ability2 = plat::GameObject::Create("A2")->AddComponent<plat::Image>();
        // The first entry may have run without the images, so the cycle is entered once more now
        // that both exist.
        boss.isFirst = true;
        AdvanceGameMs(100);
        Frame(3);
        EXPECT_EQ(SpriteOf(manager->Ability1), ability1[falls]);
        EXPECT_EQ(SpriteOf(manager->Ability2), falls == 4 ? "Ability_Counter" : "");
        TearDown();
        SetUp();
    }
}

}  // namespace
