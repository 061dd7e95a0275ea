/*
 * Checks the level scaling of a trainer's monster, its skill-attack lottery and the timed switch
 * rules of monster and stage. The lottery tests build a monster and AI from one attack row, and
 * the timed tests give the monster and the stage equal rows of different types. Scripted draws
 * decide each roll, so the exact thresholds, the number of draws and the moment a count or clock
 * starts over can be checked. The monster's timed rule reserves a switch, while the stage's rule
 * puts one in the battle's queue.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/AbilityCategory.h"
#include "battle/enemy/TrainerEnemyAI.h"
#include "battle/enemy/TrainerLevel.h"
#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "tests/battle/enemy/TrainerFixture.h"

namespace {

TEST(TrainerLevel, GrowsAttackAndHpAndShortensTheIntervalFromLevelTwoOn) {
    ClientEnemyBaseStatusData::Data base;
    base.Attack = 100;
    base.Hp = 1000;
    base.Speed = 3.0f;
    ClientEnemyLevelStatusData::Data growth;
    growth.AttackRate = 0.1f;
    growth.HpRate = 0.1f;
    growth.SpeedRate = 0.1f;
    struct Case {
        int level;
        int attack;
        int hp;
        float speed;
    };
    // Attack and HP growth compounds: attack 100 becomes 110 at level 2 and 110 x 1.1 = 121 at
    // level 3. Level 0 is treated like level 1 and keeps the base values.
    for (const Case& c :
         {Case{1, 100, 1000, 3.0f}, Case{0, 100, 1000, 3.0f}, Case{2, 110, 1100, 2.7f}, Case{3, 121, 1210, 2.97f}}) {
        const TrainerStats stats = ScaleTrainerStats(base, growth, c.level);
        EXPECT_EQ(stats.Attack, c.attack) << "level " << c.level;
        EXPECT_EQ(stats.Hp, c.hp) << "level " << c.level;
        EXPECT_FLOAT_EQ(stats.Speed, c.speed) << "level " << c.level;
    }
}

class TrainerEnemyAITest : public TrainerFixture {
  protected:
    plat::Ref<TrainerController> trainer;
    TrainerEnemyAI ai;

    // A fresh monster and AI on the given attack row.
    void LoadAttackAI(nlohmann::ordered_json row) {
        row["AttackAI_ID"] = 5;
        LoadRows<ClientEnemyAttackAIData>({row});
        LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}, {"DamageAI", 5}, {"ChangeAI", 6}}});
        trainer = AddTrainer(1);
        ai = TrainerEnemyAI{};
        ai.Init(*trainer, trainer->TrainerData);
    }

    // The value is a percentage taken off each threshold: 50 turns a Lot1 of 0.5 into 0.25.
    void Debuff(float value) {
        auto buff = std::make_shared<BuffData>();
        buff->Category = static_cast<int32_t>(AbilityCategory::EnemySkillProbDown);
        buff->Value = value;
        trainer->Buffs.Add(buff);
    }

    // One check drawing r, then the strength draw when it wins.
    std::pair<bool, float> Check(float r, float strength = 0.0f) {
        draws->PushFloat(r).PushFloat(strength);
        auto result = ai.AttackSkillCheck();
        if (!result.first) draws->ClearScript();
        return result;
    }
};

TEST_F(TrainerEnemyAITest, TheLotteryWalksTheRowAndStartsOverAfterAWin) {
    // A draw wins when it is at or below the threshold: 0.21 misses Lot1 at 0.2, then 0.5 meets
    // Lot2 exactly. The last check draws 0.2, which fits either threshold, after the win has put
    // the count back to 1.
    LoadAttackAI({{"Lot1", 0.2f}, {"Lot2", 0.5f}, {"Rate2", 1.0f}, {"Rate3", 0.0f}});
    EXPECT_FALSE(Check(0.21f).first) << "count 1 reads Lot1";
    EXPECT_EQ(Check(0.5f), std::make_pair(true, 1.25f)) << "count 2 reads Lot2";
    EXPECT_EQ(trainer->AttackCategory, EnemyAttackCategory::SkillAttack15);
    EXPECT_TRUE(Check(0.2f).first) << "a win starts over at Lot1";
}

TEST_F(TrainerEnemyAITest, ASkillProbabilityDebuffLowersEveryThreshold) {
    struct Case {
        float debuff;
        float r;
        bool wins;
    };
    // The threshold is 0.5 x (1 - debuff / 100). At 50 it is 0.25, so 0.25 wins and 0.26 loses. At
    // 100 it is 0, which a draw of 0.0 still meets. At 120 it is -0.1, which even 0.0 misses.
    for (const Case& c : {Case{50, 0.25f, true}, Case{50, 0.26f, false}, Case{100, 0.0f, true}, Case{100, 0.01f, false},
                          Case{120, 0.0f, false}}) {
        LoadAttackAI({{"Lot1", 0.5f}, {"Rate2", 1.0f}});
        Debuff(c.debuff);
        EXPECT_EQ(Check(c.r).first, c.wins) << "debuff " << c.debuff << ", r " << c.r;
    }
}

TEST_F(TrainerEnemyAITest, PastTenAttacksTheCountStaysOnTheLastValue) {
    // The slots left out read as 0, so the tiny draw of 0.0001 loses nine times while moving the
    // count to 10; a draw of 0.0 would have won. Losing the tenth check with 0.6 then shows that
    // the count does not move past Lot10.
    LoadAttackAI({{"Lot10", 0.5f}, {"Rate2", 1.0f}});
    for (int i = 1; i <= 9; ++i) EXPECT_FALSE(Check(0.0001f).first) << "check " << i;
    EXPECT_FALSE(Check(0.6f).first) << "the 10th check reads Lot10";
    EXPECT_TRUE(Check(0.5f).first) << "the 11th check reads Lot10 again";
}

TEST_F(TrainerEnemyAITest, TheStrengthDrawFollowsTheTwoWeights) {
    struct Case {
        float rate2, rate3, r, rate;
        EnemyAttackCategory category;
    };
    // The strength draw is compared with Rate2: with weights 3 and 1, a draw up to 3.0 gives the
    // 1.25 attack and 3.01 gives the 1.5 one. With both weights at 0, the draw of 0.0 still meets
    // Rate2 and gives 1.25.
    for (const Case& c : {Case{3, 1, 3.0f, 1.25f, EnemyAttackCategory::SkillAttack15},
                          Case{3, 1, 3.01f, 1.5f, EnemyAttackCategory::SkillAttack20},
                          Case{0, 0, 0.0f, 1.25f, EnemyAttackCategory::SkillAttack15}}) {
        LoadAttackAI({{"Lot1", 1.0f}, {"Rate2", c.rate2}, {"Rate3", c.rate3}});
        EXPECT_EQ(Check(0.0f, c.r), std::make_pair(true, c.rate)) << "r " << c.r;
        EXPECT_EQ(trainer->AttackCategory, c.category) << "r " << c.r;
    }
}

TEST_F(TrainerEnemyAITest, AMonsterWithoutRowsAttacksNormallyAndNeverSwitchesByTime) {
    // DamageAI 0 and ChangeAI 9 both point to rows absent from the tables, which the base fixture
    // leaves empty. The AI must then answer with no skill and a factor of 1.0.
    LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}, {"DamageAI", 0}, {"ChangeAI", 9}}});
    trainer = AddTrainer(1);
    ai.Init(*trainer, trainer->TrainerData);
    EXPECT_EQ(ai.AttackSkillCheck(), std::make_pair(false, 1.0f));
    EXPECT_FALSE(ai.TimeChangeEnemyAI(1));
    EXPECT_TRUE(draws->Draws().empty()) << "nothing is drawn without a row";
}

// The monster's and the stage's timed rules walk their rows alike.
class TimedSwitchTest : public TrainerFixture {
  protected:
    plat::Ref<TrainerController> active;

    void SetUp() override {
        TrainerFixture::SetUp();
        // Two rows alike except for Type: 1 belongs to a monster, 2 to the stage. Both slots sit
        // at 100, which is also MaxTime, so a single tick runs both draws and tests the upper edge
        // of the clock.
        LoadRows<ClientEnemyChangeAIData>({{{"ChangeAI_ID", 6},
                                            {"Type", 1},
                                            {"MaxTime", 100},
                                            {"Time1", 100},
                                            {"Rate1", 0.5f},
                                            {"Time2", 100},
                                            {"Rate2", 0.5f}},
                                           {{"ChangeAI_ID", 7},
                                            {"Type", 2},
                                            {"MaxTime", 100},
                                            {"Time1", 100},
                                            {"Rate1", 0.5f},
                                            {"Time2", 100},
                                            {"Rate2", 0.5f}}});
        LoadRows<ClientEnemyData>({{{"EnemyID", 1}, {"Element", 1}},
                                   {{"EnemyID", 2}, {"Element", 2}, {"ChangeAI", 6}},
                                   {{"EnemyID", 3}, {"Element", 3}}});
        active = AddTrainer(2);
        manager->ActiveTrainer = active;
        // The monster points to the fixture's own member, which is destroyed after TearDown and so
        // stays valid for the whole test.
        active->EnemyAI = &ai;
        manager->StageChangeAI = ClientEnemyChangeAIData::Instance()->Find(7);
        SetActiveUnit(2);
    }

    TrainerEnemyAI ai;
};

TEST_F(TimedSwitchTest, BothRulesDrawAtMaxTimeAndStartOverPastIt) {
    ai.Init(*active, active->TrainerData);
    auto rock = AddTrainer(1);  // beats the scissors unit

    // The monster's rule: two slots on one tick draw twice; a win reserves.
    draws->PushFloat(0.6f).PushFloat(0.5f);
    // 0.6 misses the first slot's rate of 0.5, and 0.5 meets the second's exactly. The next call
    // misses both slots.
    EXPECT_TRUE(ai.TimeChangeEnemyAI(100));
    draws->PushFloat(0.6f).PushFloat(0.6f);
    EXPECT_FALSE(ai.TimeChangeEnemyAI(100));
    // The time is passed in, yet it is the monster's own clock that starts over, so both are set
    // to 101. Past MaxTime no draw is scripted, since the call restarts the clock instead of
    // rolling.
    active->localChangeAITime = 101;
    EXPECT_FALSE(ai.TimeChangeEnemyAI(101));
    EXPECT_EQ(active->localChangeAITime, 0);
    EXPECT_TRUE(QueuedChanges().empty()) << "the monster's rule only reserves";

    // The stage's rule: a win queues at once.
    manager->ChangeTimeWeakness = 100;
    // The extra integer picks the candidate, a draw the monster's rule did not need because it
    // chooses no monster yet. The final check for no pending draws confirms that every scripted
    // value was used.
    draws->PushFloat(0.6f).PushFloat(0.5f).PushInt(0);
    EXPECT_TRUE(manager->StageTimeChangeAI());
    EXPECT_EQ(QueuedChanges(), std::vector<int>{1});
    manager->ChangeTimeWeakness = 101;
    EXPECT_FALSE(manager->StageTimeChangeAI());
    EXPECT_EQ(manager->ChangeTimeWeakness, 0);
    EXPECT_EQ(draws->Pending(), 0u);
    (void)rock;
}

// At time 100 both slots would be due, so the empty draw record shows that the rule gives up
// before the lottery, both for a row of Type 1 and without a row.
TEST_F(TimedSwitchTest, TheStageRuleActsForItsOwnTypeAndARowOnly) {
    manager->ChangeTimeWeakness = 100;
    manager->StageChangeAI = ClientEnemyChangeAIData::Instance()->Find(6);  // a monster's row
    EXPECT_FALSE(manager->StageTimeChangeAI());
    manager->StageChangeAI = {};
    EXPECT_FALSE(manager->StageTimeChangeAI());
    EXPECT_TRUE(draws->Draws().empty());
}

TEST_F(TimedSwitchTest, ASwitchGoesOnlyToAStandingMonsterThatBeatsTheUnit) {
    auto rockDown = AddTrainer(1);
    rockDown->IsDead = true;
    auto paper = AddTrainer(3);
    manager->ChangeTimeWeakness = 100;
    // 0.0 wins the first slot, so the false result comes from the team: one rock is down and the
    // paper monster loses to scissors.
    draws->PushFloat(0.0f);
    EXPECT_FALSE(manager->StageTimeChangeAI()) << "a won draw without a candidate queues nothing";
    EXPECT_TRUE(QueuedChanges().empty());

    auto rock = AddTrainer(1);
    rock->IsChangeWait = true;  // the timed rules do not consult the switch lock
    draws->PushInt(0);
    // Called directly, the choice skips the lottery, so a single integer is scripted. The standing
    // rock is the sole candidate at index 0 even though it is marked as waiting.
    EXPECT_TRUE(manager->TimeChangeEnemy());
    EXPECT_EQ(QueuedChanges(), std::vector<int>{1});
    (void)paper;
}

}  // namespace
