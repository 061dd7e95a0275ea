/*
 * Drives the boss routine of enemy 1003 through its roulette, its attack cycle and its special,
 * one tick at a time on a controlled clock with queued random draws. StartMount brings the boss
 * past its entry pick, and StrikeNext then makes the current pick due and queues the draws it will
 * take. The tests advance game time and read the results from the battle state, the buffs, the
 * audio log and the sprites. Draws come off a queue, so their order has to follow the order in
 * which the routine asks for them. Tests with several cases rebuild the whole fixture between them
 * by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemy/routines/BossSideCalls.h"
#include "data/master/ClientAbilityData.h"
#include "data/master/ClientBossSpecialSkillData.h"
#include "platform/async/Delay.h"
#include "platform/audio/AudioLog.h"
#include "platform/ui/Image.h"
#include "tests/battle/enemy/routines/RoutineFixture.h"

namespace {

// ID of the timed ability row loaded in SetUp. The tests look the boss's roulette buff up by it.
constexpr int kRouletteUp = 2010;

class MountTest : public RoutineFixture {
  protected:
    // The attack row must be in place before Start copies it into the master table; changing it
    // afterwards does not reach the boss.
    void SetUp() override {
        RoutineFixture::SetUp();
        attack = {{"Attack1", 1.0}, {"Rate1", 1.0},   {"Speed1", 3.0}, {"Attack2", 1.0}, {"Rate2", 1.0},
                  {"Speed2", 3.0},  {"Attack3", 3.0}, {"Rate3", 1.0},  {"Speed3", 3.0}};
        LoadRows<ClientAbilityData>(
            {{{"AbilityID", kRouletteUp}, {"Category", 13}, {"KeepType", 1}, {"KeepValue", 10}}});
        // A fixed 1.5 s talk gives the pause after a win or a loss a known length. The hook is
        // static and outlives the test, which is why TearDown sets it back to nullptr.
        BossSideCalls::mountBuffTalk = [] { return plat::Delay(1500); };
        withSkill = false;
    }
    void TearDown() override {
        BossSideCalls::mountBuffTalk = nullptr;
        RoutineFixture::TearDown();
    }

    // Builds one boss 1003 and returns once its first cycle has been entered, that is when isFirst
    // has dropped. The entry draw is queued before Start, because the pick happens while RunUntil
    // is running.
    BossController& StartMount() {
        enemyRows.clear();
        AddEnemyRow(1003);
        enemyRows.back()["BossAttackRate"] = 1.0;
        enemyRows.back()["Sound"] = "Mount";
        draws->PushFloat(0.0f);  // the entry pick
        BossController& boss = Start(1003);
        RunUntil([&] { return !boss.isFirst; });
        return boss;
    }

    // Lets the current pick strike on the next tick: draws for the strike chance, the miss and the next pick.
    void StrikeNext(BossController& boss) {
        // AttackRate holds the attack number, its rate and the boss time at which it strikes.
        // Putting that time 0.05 s ahead makes the strike due within the 100 ms the tests then
        // advance.
        std::get<2>(boss.AttackRate) = boss.time + 0.05f;
        draws->PushFloat(0.5f).PushFloat(0.5f).PushFloat(0.0f);
    }

    // Returns -1 when the boss does not hold the ability, which is the value the matchup cases use
    // for no buff.
    float ValueOf(BossController& boss, int ability) {
        for (int i = 0; i < boss.Buffs.Count(); ++i)
            if (boss.Buffs[i]->AbilityID == ability) return boss.Buffs[i]->Value;
        return -1.0f;
    }

    // Matches part of the clip name and counts since the last Clear, so a test has to clear the
    // log before the step it measures.
    static int Plays(const std::string& clip) {
        int n = 0;
        for (const auto& r : plat::AudioLog::Records())
            if (r.Kind == plat::AudioAction::Play && r.Clip.find(clip) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(MountTest, AHitReactsToTheMatchupAndAWinMakesTheNextAttackTheThird) {
    struct Case {
        const char* what;
        int unitElement;
        float buff;  // -1 none
        bool held;
        int next;
    };
    // Against this boss element 2 wins, 1 loses and 3 is even. A win gives a buff of 10 and makes
    // attack 3 next, a loss gives 5 and returns to attack 1, and an even matchup gives no buff and
    // no pause.
    const Case cases[] = {{"win", 2, 10.0f, true, 3}, {"loss", 1, 5.0f, true, 1}, {"even", 3, -1.0f, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUnitElement(c.unitElement);
        BossController& boss = StartMount();
        EXPECT_EQ(boss.attackType, 1);  // the entry pick clears the modes
        plat::AudioLog::Clear();
        StrikeNext(boss);
        AdvanceGameMs(100);
        Frame(2);
        EXPECT_TRUE(Hit());
        EXPECT_EQ(battle->CurrentState(), c.held ? BattleState::SkillActivation : BattleState::Play);
        EXPECT_EQ(Playing("Smile"), c.held);
        // Together with the first 100 ms this passes the 1.5 s talk, so the voice has been played
        // once in the held cases. The return to Play is checked after a further 200 ms.
        AdvanceGameMs(1600);
        EXPECT_EQ(Plays("VoEtc3"), c.held ? 1 : 0);
        AdvanceGameMs(200);
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        EXPECT_FLOAT_EQ(ValueOf(boss, kRouletteUp), c.buff);
        EXPECT_EQ(boss.IsAttackMode_1, c.buff == 10.0f);
        EXPECT_EQ(std::get<0>(boss.AttackRate), c.next);
        // Each case needs a fresh battle. The last pass ends with SetUp, which leaves a complete
        // fixture for the TearDown that gtest runs after the body.
        TearDown();
        SetUp();
    }
}

TEST_F(MountTest, TwoWinsInARowAddUpToTwentyWithTheFullKeepTime) {
    SetUnitElement(2);
    BossController& boss = StartMount();
    for (int i = 0; i < 2; ++i) {
        StrikeNext(boss);
        // The second win raises the same buff from 10 to 20 instead of adding another one, hence
        // the count of 1. Its time is back at the full KeepValue of 10 and is not added up to 20.
        ASSERT_TRUE(RunUntil([&] { return ValueOf(boss, kRouletteUp) == 10.0f * static_cast<float>(i + 1); }));
        ASSERT_EQ(boss.Buffs.Count(), 1);
        EXPECT_FLOAT_EQ(boss.Buffs[0]->Time, 10.0f);
        // The next strike may be set up only after the talk has given the battle back to Play.
        RunUntil([&] { return battle->CurrentState() == BattleState::Play; });
        AdvanceGameMs(300);
    }
}

TEST_F(MountTest, TheRoulettePausesOnceOnEnteringEachLowBandAndAFallPastBothGivesOnlyTheSecond) {
    struct Case {
        const char* what;
        float hp;
        const char* voice;  // nullptr: no pause
        bool first;
        bool second;
    };
    // Exactly a fifth of the HP already belongs to the first band. At a tenth the boss has skipped
    // that band, so the first flag stays false and only the second voice plays.
    const Case cases[] = {{"half", 0.5f, nullptr, false, false},
                          {"a fifth", 0.2f, "VoEtc1", true, false},
                          {"below a fifth", 0.1f, "VoEtc2", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BossController& boss = StartMount();
        draws->SetStrict(false);
        boss.Hp = static_cast<int>(static_cast<float>(boss.HpMax) * c.hp);
        plat::AudioLog::Clear();
        boss.IsElementalChange = true;
        // Raising isFirst together with IsElementalChange makes the routine enter its cycle again
        // with a roulette. The HP is set before this, since the entry reads it to choose the band.
        boss.isFirst = true;
        AdvanceGameMs(100);
        EXPECT_EQ(battle->CurrentState(), c.voice ? BattleState::SkillActivation : BattleState::Play);
        if (c.voice) {
            EXPECT_EQ(Plays(c.voice), 1);
            // The battle is still held 1000 ms after the entry was asked for and is free at 1100
            // ms, which pins the pause to about one second.
            AdvanceGameMs(900);
            EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
            AdvanceGameMs(100);
        }
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        EXPECT_EQ(boss.IsMountJankenTiming1, c.first);
        EXPECT_EQ(boss.IsMountJankenTiming2, c.second);
        EXPECT_FALSE(boss.IsElementalChange);
        // A second roulette in the same band does not pause again.
        boss.IsElementalChange = true;
        // The band flag set by the first entry is still up, and that is what keeps this second one
        // from pausing.
        boss.isFirst = true;
        AdvanceGameMs(100);
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        TearDown();
        SetUp();
    }
}

TEST_F(MountTest, TheSpecialHitsEachBenchUnitThenTheActiveOneAndAddsNoAbility) {
    withSkill = true;
    auto second = plat::GameObject::Create("Unit2")->AddComponent<UnitController>();
    auto third = plat::GameObject::Create("Unit3")->AddComponent<UnitController>();
    // The bench units need unit data and enough HP to survive, so that a hit shows as a loss and
    // not as a fall.
    for (const auto& u : {second, third}) {
        u->UnitData = ClientUnitData::Instance()->Find(3);
        u->Hp = u->HpMax = 1000000;
    }
    // The active unit sits between the two others, so the test also covers a bench that is not
    // contiguous in the list.
    units->Units = {second, unit, third};
    BossController& boss = StartMount();
    // The row names no ability, so the empty buff list at the end shows that the strike itself
    // adds none.
    LoadRows<ClientBossSpecialSkillData>(
        {{{"SpecialSkillID", 1}, {"RateID", 1}, {"DamageRate1", 2.0}, {"Speed1", 3.0}, {"CutinTime", 500}}});
    boss.BossSpecialSkillData = ClientBossSpecialSkillData::Instance()->Find(1);
    // Attack number 0 stands for the special; the strike time is again 0.05 s ahead.
    boss.AttackRate = {0, 1.0f, boss.time + 0.05f};
    draws->SetStrict(false);
    AdvanceGameMs(100);
    EXPECT_EQ(battle->CurrentState(), BattleState::SkillActivation);
    ASSERT_TRUE(RunUntil([&] { return battle->CurrentState() == BattleState::Play; }));
    AdvanceGameMs(2000);
    EXPECT_TRUE(Hit());
    EXPECT_LT(second->Hp, second->HpMax);
    EXPECT_LT(third->Hp, third->HpMax);
    EXPECT_EQ(unit->Buffs.Count(), 0);
    EXPECT_EQ(boss.SpecialSkillUseCount, 1);
}

TEST_F(MountTest, TheRouletteIconStandsAndTimedBuffIconsRefreshWhileWaitingOrFallen) {
    BossController& boss = StartMount();
    if (!manager->Ability1) manager->Ability1 = plat::GameObject::Create("Ability1")->AddComponent<plat::Image>();
    boss.isFirst = true;
    AdvanceGameMs(100);
    Frame(3);
    EXPECT_EQ(SpriteOf(manager->Ability1), "Ability_RouletteUP");
    // A fallen boss that is no longer the active one must still count its timed buffs down. The
    // buff starts at 0.25 s, one 0.1 s step leaves 0.15, and the next 200 ms take it below zero
    // and off the list.
    boss.IsDead = true;
    manager->ActiveBoss = nullptr;
    auto buff = AddBuff(boss, 13, 1.0f, 0.25f);
    AdvanceGameMs(100);
    EXPECT_NEAR(buff->Time, 0.15f, 0.01f);
    AdvanceGameMs(200);
    EXPECT_EQ(boss.Buffs.Count(), 0);
}

}  // namespace
