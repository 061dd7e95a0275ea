/*
 * Checks what a boss does as game time passes: routine passes every 100 ms, poison every 3.1 s,
 * and the special skill, rate label and animation checks that tests call directly. The routines
 * are replaced by the fixture's recorder, which notes each pass and also counts timed buffs down.
 * That makes buff expiry depend on a routine running, while poison ticks without one. Tests clear
 * the recorded passes before advancing time, so the counts cover only the span being measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/BuffManager.h"
#include "platform/anim/Animation.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

// AddBuff and the ability rows take the category as a plain int.
constexpr int kPoison = static_cast<int>(AbilityCategory::PoisonDebuff);

class BossTickTest : public BossFixture {
  protected:
    // One boss of this id, on stage in Play.
    void Single(int id) {
        Build({id});
        MakeActive(0);
        SetState(BattleState::Play);
        // Drops whatever was recorded while the boss was being built and put on stage.
        routines->passes.clear();
    }
};

TEST_F(BossTickTest, EachKindRunsItsOwnRoutineOverItsWholeRangeAndOtherIdsRunNone) {
    struct Case {
        int id;
        const char* routine;  // "" none
    };
    // Gives for each kind its single low id and the ends of its range, for example 1003 and 1201
    // to 1300 for Mount. 1000, 1100, 1200 and 2001 belong to no kind and must stay silent.
    const Case cases[] = {
        {1001, "NetBenkei"},   {1801, "NetBenkei"},  {1900, "NetBenkei"},  {1002, "Menhera"},    {1301, "Menhera"},
        {1400, "Menhera"},     {1003, "Mount"},      {1201, "Mount"},      {1300, "Mount"},      {1004, "Netabare"},
        {1701, "Netabare"},    {1800, "Netabare"},   {1005, "S"},          {1401, "S"},          {1500, "S"},
        {1006, "M"},           {1501, "M"},          {1600, "M"},          {1007, "L"},          {1601, "L"},
        {1700, "L"},           {1008, "ArashiKing"}, {1901, "ArashiKing"}, {2000, "ArashiKing"}, {1101, "KingVelmora"},
        {1199, "KingVelmora"}, {1000, ""},           {1100, ""},           {1200, ""},           {2001, ""},
    };
    std::vector<int> ids;
    for (const auto& c : cases) ids.push_back(c.id);
    // All cases are built into one battle and only the first boss is made active, so this also
    // shows that waiting bosses run their routines.
    Build(ids);
    MakeActive(0);
    SetState(BattleState::Play);
    routines->passes.clear();
    // Passes fall at 100, 200 and 300 ms. The extra 50 ms keep the end of the span away from a
    // tick.
    AdvanceGameMs(350);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(cases[i].id);
        // Slots are numbered in the order of the ids, so case i is found under "No" plus i + 1.
        const auto ran = routines->Of("No" + std::to_string(i + 1));
        if (std::string(cases[i].routine).empty()) {
            EXPECT_TRUE(ran.empty());
        } else {
            // No ArashiKing buff pass: no active boss of this battle is in its first buff phase.
            EXPECT_EQ(ran, std::vector<std::string>(3, cases[i].routine));
        }
    }
}

TEST_F(BossTickTest, TheArashiKingBuffPassesRunOnlyWhileTheActiveBossIsInItsFirstBuffPhase) {
    Single(1008);
    BossController& king = Boss(0);
    struct Case {
        bool m1;
        bool m2;
        bool buffs;
    };
    // The buff passes need the first flag set and the second one clear; with both set the boss has
    // left that phase.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        // Combines the flags into one number for the trace: 0, 10 or 11.
        SCOPED_TRACE(c.m1 * 10 + c.m2);
        king.IsAttackMode_1 = c.m1;
        king.IsAttackMode_2 = c.m2;
        routines->passes.clear();
        // One tick, so each expected routine appears exactly once, the main one before the buffs.
        AdvanceGameMs(100);
        const auto ran = routines->Of("No1");
        const std::vector<std::string> expected =
            c.buffs ? std::vector<std::string>{"ArashiKing", "Buff1", "Buff2", "Buff3", "Buff4", "Buff5"}
                    : std::vector<std::string>{"ArashiKing"};
        EXPECT_EQ(ran, expected);
    }
}

TEST_F(BossTickTest, PassesRunEveryHundredMillisecondsOnlyWhileTheBattleRuns) {
    Single(1001);
    struct Case {
        BattleState state;
        size_t passes;
    };
    // 500 ms hold five passes. The three attacking or playing states run them; the other four hold
    // them back completely.
    const Case cases[] = {{BattleState::Play, 5},        {BattleState::UnitAttack, 5},
                          {BattleState::EnemyAttack, 5}, {BattleState::SkillActivation, 0},
                          {BattleState::BossDead, 0},    {BattleState::UnitChange, 0},
                          {BattleState::Pause, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        battle->_State.SetValue(c.state);
        routines->passes.clear();
        AdvanceGameMs(500);
        EXPECT_EQ(routines->passes.size(), c.passes);
    }
    // The state goes back to Play for this part, which leaves the stun as the only thing stopping
    // the passes.
    Boss(0).IsStun = true;
    battle->_State.SetValue(BattleState::Play);
    routines->passes.clear();
    AdvanceGameMs(500);
    EXPECT_TRUE(routines->passes.empty());
}

TEST_F(BossTickTest, APassThatWaitsDoesNotHoldBackTheNextTicks) {
    Single(1001);
    // Longer than two ticks: the pass begun at the first tick ends 250 ms later, after the next
    // two have started.
    routines->passMs = 250;
    AdvanceGameMs(100);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(routines->passes.size(), 1u);
    const int64_t first = routines->passes[0].ms;
    AdvanceGameMs(200);
    // Two more passes started before the first ended.
    EXPECT_EQ(routines->passes.size(), 3u);
    EXPECT_TRUE(routines->ends.empty());
    // Brings the time since the first pass to 300 ms, past its 250 ms wait.
    AdvanceGameMs(100);
    ASSERT_FALSE(routines->ends.empty());
    EXPECT_GE(routines->ends[0].ms - first, 250);
}

TEST_F(BossTickTest, ABossWithoutAKindNeverAttacksKeepsItsTimedBuffsAndStillTakesPoison) {
    Single(1000);
    auto timed = AddBuff(Boss(0), 13, 10.0f, 0.5f);
    AddBuff(Boss(0), kPoison, 10.0f, 0.0f);
    // Just long enough for one poison tick, 10% of 5000, which leaves 4500. Without a routine
    // nothing counts the timed buff down, so it still has its full 0.5 s.
    AdvanceGameMs(3100);
    EXPECT_TRUE(routines->passes.empty());
    EXPECT_EQ(Boss(0).Buffs.Count(), 2);
    EXPECT_FLOAT_EQ(timed->Time, 0.5f);
    EXPECT_EQ(Boss(0).Hp, 4500);
}

TEST_F(BossTickTest, PoisonHitsEveryThreePointOneSecondsAndOutlastsItsBuff) {
    Single(1001);
    AddBuff(Boss(0), kPoison, 10.0f, 1.0f);  // the routine drops it after 1 s
    AdvanceGameMs(3000);
    EXPECT_EQ(Boss(0).Hp, 5000);
    AdvanceGameMs(100);
    EXPECT_EQ(Boss(0).Hp, 4500);
    EXPECT_EQ(Boss(0).Buffs.Count(), 0);
    // The poison buff is long gone, yet a second tick comes at 6200 ms. It takes 10% of the HP
    // then left, 450 of 4500, not of the maximum.
    AdvanceGameMs(3000);
    EXPECT_EQ(Boss(0).Hp, 4500);
    AdvanceGameMs(100);
    EXPECT_EQ(Boss(0).Hp, 4050);
    EXPECT_EQ(manager->battleBossUI->CurrentHPText->GetText(), "4050");
}

TEST_F(BossTickTest, AStackedPoisonHurtsByTheValueItHoldsAtTheTick) {
    LoadRows<ClientAbilityData>({{{"AbilityID", 900}, {"Category", kPoison}, {"KeepType", 1}, {"KeepValue", 10}}});
    Single(1000);
    // Adding the same ability twice merges into one buff and sums the values, 10 and 10 to 20, so
    // a single tick takes 1000.
    BuffManager::Add(Boss(0), 900, 10.0f, true);
    BuffManager::Add(Boss(0), 900, 10.0f, true);
    ASSERT_EQ(Boss(0).Buffs.Count(), 1);
    ASSERT_FLOAT_EQ(Boss(0).Buffs[0]->Value, 20.0f);
    AdvanceGameMs(3100);
    EXPECT_EQ(Boss(0).Hp, 4000) << "20% of 5000, as a monster's stacked poison";
}

TEST_F(BossTickTest, ARefreshedPoisonAddsNoSecondSubscription) {
    Single(1000);
    auto poison = AddBuff(Boss(0), kPoison, 10.0f, 0.0f);
    auto again = std::make_shared<BuffData>(*poison);
    // Puts a copy into the same list position, which counts as a replacement and not as a new
    // buff. If it started a second poison timer, the first tick would hit twice and leave 4050
    // instead of 4500.
    Boss(0).Buffs.Set(0, again);
    EXPECT_TRUE(log->Contains("Buff Replace"));
    AdvanceGameMs(3100);
    EXPECT_EQ(Boss(0).Hp, 4500);
    AdvanceGameMs(3100);
    EXPECT_EQ(Boss(0).Hp, 4050);
}

TEST_F(BossTickTest, EachHpThresholdFiresOnceInArgumentOrder) {
    struct Case {
        const char* name;
        int type;
        std::vector<int> args;
        float rate;
        std::vector<bool> fired;  // per call
    };
    // One call fires at most one threshold. At 35% HP with 70, 40 and 10, the first call fires for
    // 70, the second for 40, and the third finds 10 not yet reached. Equality counts, so 100 fires
    // at full HP, while arguments of 0 or below are no threshold even at 0 HP.
    const Case cases[] = {
        {"past three thresholds", 1, {70, 40, 10}, 0.35f, {true, true, false}},
        {"one hundred fires at once", 1, {100}, 1.0f, {true, false}},
        {"not yet at the threshold", 1, {30}, 0.35f, {false}},
        {"another type never", 2, {70, 40, 10}, 0.05f, {false, false}},
        {"no threshold", 1, {0, -5}, 0.0f, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rateRow = {{"SpecialSkillRateID", 1}, {"Type", c.type}};
        // Arguments are stored under names counting from 1: Arg1, Arg2 and so on.
        for (size_t i = 0; i < c.args.size(); ++i) rateRow["Arg" + std::to_string(i + 1)] = c.args[i];
        LoadRows<ClientBossSpecialSkillRateData>({rateRow});
        // A bare boss outside any battle is enough, because only the rate row and the two HP
        // values are filled in for this check.
        BossController boss;
        boss.BossSpecialSkillRateData = ClientBossSpecialSkillRateData::Instance()->Find(1);
        boss.HpMax = 1000;
        boss.Hp = static_cast<int>(c.rate * 1000.0f);
        std::vector<bool> fired;
        for (size_t i = 0; i < c.fired.size(); ++i) {
            boss.SpecialSkillCheck();
            // The flag is read after each call, since the next call may set it back to false.
            fired.push_back(boss.IsSpecialSkill);
        }
        EXPECT_EQ(fired, c.fired);
    }
}

TEST_F(BossTickTest, TheRateLabelFollowsTheMatchupAndNoneKeepsTheLast) {
    Single(1001);
    auto& label = manager->battleBossUI->RateSprite;
    // Switched off once before the loop to show that the check itself turns the label on.
    label->SetEnabled(false);
    struct Case {
        int unitElement;
        int bossElement;
        const char* sprite;
    };
    // Boss element against unit element: a match is weak here; element 0 has no matchup and keeps the last.
    const Case cases[] = {{2, 1, "BattleText_150"},
                          {1, 2, "BattleText_100"},
                          {1, 1, "BattleText_75"},
                          {1, 4, "BattleText_200"},
                          {1, 0, "BattleText_200"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sprite);
        SetUnitElement(c.unitElement);
        Boss(0).OwnBossData().Element = c.bossElement;
        Await(Boss(0).TargetRateCheck());
        EXPECT_EQ(SpriteOf(label), c.sprite);
        EXPECT_TRUE(label->Enabled());
    }
}

TEST_F(BossTickTest, AFrozenWindUpResumesAtTheSpeedOfItsAttack) {
    Single(1000);
    BossController& boss = Boss(0);
    boss.animationSpeed = 0.5f;
    // Different from animationSpeed, so the test can see which of the two a state resumes with.
    boss.animationSpeed3 = 0.25f;
    struct Case {
        const char* state;
        float speed;
    };
    // The resumed speed depends on the state: both WaitAttack3 states use animationSpeed3,
    // WaitAttack_2 uses animationSpeed, and plain Wait goes back to 1.
    for (const Case c :
         {Case{"WaitAttack3", 0.25f}, Case{"WaitAttack_2", 0.5f}, Case{"WaitAttack3_2", 0.25f}, Case{"Wait", 1.0f}}) {
        SCOPED_TRACE(c.state);
        boss.BossAnim->Play(c.state);
        boss.BossAnim->GetState(c.state)->SetSpeed(c.speed);
        boss.StopAnimation(true);
        EXPECT_EQ(boss.BossAnim->GetState(c.state)->Speed(), 0.0f);
        boss.StopAnimation(false);
        EXPECT_FLOAT_EQ(boss.BossAnim->GetState(c.state)->Speed(), c.speed);
        // Stops this state so that only the next case's state is playing when the boss is frozen
        // again.
        boss.BossAnim->Stop();
    }
}

}  // namespace
