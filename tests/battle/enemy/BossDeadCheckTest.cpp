/*
 * Follows what DeadCheck does once the active boss has no Hp left, which depends on the boss and
 * on who else is standing. The counter boss stands up again four times, the trio hands the stage
 * from one form to the next, and other bosses die for good. Throughout, the battle moves from Play
 * to BossDead. It then returns to Play after a revival or hand-over, stays in BossDead with a
 * change queued, or ends in StageClear. No director acts on the queue here, so the tests read the
 * queued changes directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "tests/battle/enemy/BossFixture.h"

namespace {

class BossDeadCheckTest : public BossFixture {
  protected:
    // The first id becomes the active boss and the slots are named No1, No2 and so on in the order
    // given. Play is set last, as the state a fall interrupts.
    void Fight(const std::vector<int>& ids) {
        Build(ids);
        MakeActive(0);
        SetState(BattleState::Play);
    }

    // The bosses queued to switch in, by slot name.
    std::vector<std::string> QueuedChanges() const {
        std::vector<std::string> out;
        // Skips other actions and entries whose boss no longer exists, so the name can be read
        // without a further check.
        for (const auto& [who, what] : battle->actionQueue)
            if (what == ActionState::Change && who) out.push_back(who->GetGameObject()->Name());
        return out;
    }

    bool Playing(int index, const char* state) { return Boss(index).BossAnim->IsPlaying(state); }
};

TEST_F(BossDeadCheckTest, TheCounterBossComesBackFourTimesWithItsPhaseFlagsAndDiesAtTheFifthFall) {
    struct Fall {
        const char* fall;
        const char* revival;
        // Game time from the fall until the check completes and the battle is back in Play.
        int waitMs;
        std::vector<bool> flags;  // IsAttackMode .. IsAttackMode_4
    };
    // The flags add up: the first fall sets two at once and each later one adds the next, so none
    // is taken back between lives.
    const Fall falls[] = {
        {"Dead_Attack", "Appear_Defense", 2333, {true, true, false, false, false}},
        {"Dead_Defense", "Appear_Attack", 2433, {true, true, true, false, false}},
        {"Dead_Attack", "Appear_Defense", 2333, {true, true, true, true, false}},
        {"Dead_Defence", "Appear_3", 2333, {true, true, true, true, true}},
    };
    Fight({1001, 1000});
    BossController& boss = Boss(0);
    for (int n = 1; n <= 4; ++n) {
        const Fall& f = falls[n - 1];
        SCOPED_TRACE(n);
        boss.Hp = 0;
        // Set to values the revival must overwrite. Left alone, the checks for isFirst and time
        // below could pass without any reset.
        boss.isFirst = false;
        boss.time = 2.0f;
        auto check = manager->DeadCheck();
        Frame();
        EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);
        EXPECT_TRUE(Playing(0, f.fall));
        EXPECT_TRUE(log->Contains("BenkeiDeadCount : " + std::to_string(n)));
        // One second in, the Hp is already full and the revival is playing, but the battle stays
        // in BossDead until the animation has run out.
        AdvanceGameMs(1000);
        EXPECT_EQ(boss.Hp, boss.HpMax);
        EXPECT_EQ(manager->battleBossUI->CurrentHPText->GetText(), std::to_string(boss.HpMax));
        EXPECT_TRUE(Playing(0, f.revival));
        EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);
        // The rest of the wait, for example 2333 - 1000 = 1333 ms.
        AdvanceGameMs(f.waitMs - 1000);
        ASSERT_TRUE(check.IsCompleted());
        EXPECT_EQ(battle->CurrentState(), BattleState::Play);
        const std::vector<bool> flags{boss.IsAttackMode, boss.IsAttackMode_1, boss.IsAttackMode_2, boss.IsAttackMode_3,
                                      boss.IsAttackMode_4};
        EXPECT_EQ(flags, f.flags);
        EXPECT_TRUE(boss.isFirst);
        EXPECT_TRUE(boss.IsChangeFirst);
        EXPECT_EQ(boss.time, 0.0f);
        EXPECT_FALSE(boss.IsDead);
    }
    boss.Hp = 0;
    // The fifth fall is final. The enemy count drops from 2 to 1 and the other boss is queued, so
    // the state stays BossDead instead of going on to StageClear.
    Await(manager->DeadCheck());
    EXPECT_TRUE(boss.IsDead);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 1);
    EXPECT_EQ(QueuedChanges(), std::vector<std::string>{"No2"});
    EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);
}

TEST_F(BossDeadCheckTest, ASecondCheckOnTheSameFallTakesNoSecondLife) {
    Fight({1001});
    Boss(0).Hp = 0;
    auto first = manager->DeadCheck();
    // No frame passes between the two calls, so the first must have claimed the fall before its
    // first wait. Otherwise one fall would cost two lives.
    auto second = manager->DeadCheck();
    EXPECT_TRUE(second.IsCompleted());
    // Slightly longer than the 2333 ms of the first revival.
    AdvanceGameMs(2400);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(Boss(0).BossBenkeiDeadCount, 1);
    EXPECT_EQ(log->Count("BenkeiDeadCount : 1"), 1);
}

TEST_F(BossDeadCheckTest, TheChainedTrioHandsOverTwiceAndClearsTheStageWhenTheLastFalls) {
    Fight({1005, 1006, 1007});
    // S falls: M takes the stage with "Appear", full HP, then S's talk.
    Boss(0).Hp = 0;
    // Lowered so that the refill at the hand-over can be seen; a boss already at full Hp would
    // prove nothing.
    Boss(1).Hp = 10;
    auto check = manager->DeadCheck();
    Frame();
    EXPECT_EQ(manager->ActiveBoss.Get(), &Boss(1));
    EXPECT_TRUE(Boss(0).IsDead);
    // The first form counts as dead but goes to its waiting pose, because its fall is saved for
    // the end of the trio.
    EXPECT_TRUE(Playing(0, "Wait"));
    EXPECT_TRUE(Playing(1, "Appear"));
    EXPECT_FLOAT_EQ(Boss(1)._ActiveBossTransform->LocalScale().x, 1.0f);
    // The entrance takes 667 ms. The refill, the new name and the talk are all in place by then,
    // and the battle still waits 3500 ms for the talk.
    AdvanceGameMs(667);
    EXPECT_EQ(Boss(1).Hp, Boss(1).HpMax);
    EXPECT_EQ(manager->battleBossUI->NameText->GetText(), "Boss1006");
    EXPECT_EQ(talks->calls, std::vector<std::string>{"S1"});
    EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);
    AdvanceGameMs(3500);
    EXPECT_TRUE(check.IsCompleted());
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);

    // M falls: L takes the stage with "Appear2" and M's talk.
    Boss(1).Hp = 0;
    check = manager->DeadCheck();
    Frame();
    EXPECT_EQ(manager->ActiveBoss.Get(), &Boss(2));
    EXPECT_TRUE(Playing(2, "Appear2"));
    // Entrance and talk together, 4167 ms in one step.
    AdvanceGameMs(667 + 3500);
    EXPECT_TRUE(check.IsCompleted());
    EXPECT_EQ((std::vector<std::string>{"S1", "M1"}), talks->calls);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 3);

    // L falls: S and M play their fall too, L dies, and the stage is cleared.
    Boss(2).Hp = 0;
    // The last form has no successor, so this fall is a real death and brings down the two waiting
    // forms with it.
    check = manager->DeadCheck();
    Frame();
    EXPECT_TRUE(Playing(0, "Dead"));
    EXPECT_TRUE(Playing(1, "Dead"));
    EXPECT_TRUE(Playing(2, "Dead2"));
    AdvanceGameMs(950);
    EXPECT_TRUE(Boss(2).IsDead);
    EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);
    // Death is done by 950 ms and the clear follows 100 ms later, so the two checks catch the
    // state on either side of it.
    AdvanceGameMs(100);
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    // The hand-overs lowered nothing: only L's death counts.
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 2);
    EXPECT_TRUE(Boss(0).DeadIconImage->Enabled());
    EXPECT_TRUE(QueuedChanges().empty());
}

// The same boss that hands over in the trio has no successor here, so it takes the path of a real
// death, without a talk.
TEST_F(BossDeadCheckTest, ALoneFirstFormDiesForRealAndClearsTheStage) {
    Fight({1005});
    Boss(0).Hp = 0;
    Await(manager->DeadCheck());
    EXPECT_TRUE(Boss(0).IsDead);
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    EXPECT_TRUE(talks->calls.empty());
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0);
}

TEST_F(BossDeadCheckTest, ARealDeathEmptiesTheBuffsAndQueuesTheNextStandingBossElseClearsAHundredMsLater) {
    Fight({1000, 1000, 1000});
    // Marked dead beforehand, so the search for a successor has to pass over No2 and settle on
    // No3.
    Boss(1).IsDead = true;
    AddBuff(Boss(0), 13, 10.0f, 5.0f);
    AddBuff(Boss(0), 1002, 20.0f, 0.0f);
    Boss(0).Hp = 0;
    Await(manager->DeadCheck());
    // The entries are blanked rather than removed: the list keeps its length of two while the
    // categories go to 0.
    ASSERT_EQ(Boss(0).Buffs.Count(), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Boss(0).Buffs[i]->Category, 0);
    EXPECT_EQ(QueuedChanges(), std::vector<std::string>{"No3"});
    EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);

    battle->actionQueue.clear();
    // The queued change is carried out by hand. The state is still BossDead from the first death
    // and the next check runs all the same, so the state alone is not what makes a repeated check
    // return early.
    manager->ActiveBoss = manager->Bosses[2];
    Boss(2).Hp = 0;
    auto last = manager->DeadCheck();
    AdvanceGameMs(950);
    EXPECT_TRUE(Boss(2).IsDead);
    EXPECT_EQ(battle->CurrentState(), BattleState::BossDead);
    AdvanceGameMs(100);
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    EXPECT_TRUE(QueuedChanges().empty());
}

}  // namespace
