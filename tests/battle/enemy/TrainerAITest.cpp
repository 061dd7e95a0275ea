/*
 * Runs the low-HP and element-matchup switch checks of TrainerAI against scripted draws and reads
 * their result from the battle's action queue. The fixture loads a row for stage 9, and each test
 * sets the active unit and builds a team around one active monster before calling a check. A
 * switch that goes through raises IsAction, which silences both checks until it is lowered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/enemy/TrainerAI.h"
#include "data/master/ClientTrainerData.h"
#include "tests/battle/enemy/TrainerFixture.h"
#include "tests/support/TestLog.h"

namespace {

class TrainerAITest : public TrainerFixture {
  protected:
    plat::Ref<TrainerAI> ai;
    plat::Ref<TrainerController> active;

    void SetUp() override {
        TrainerFixture::SetUp();
        // LifeCheck is a share of HpMax: with the 100 HP that Activate gives, 0.5 puts the line at
        // 50, so 50 HP stays and 49 HP switches.
        LoadRows<ClientTrainerData>({{{"StageID", 9}, {"IsLife", true}, {"LifeCheck", 0.5f}, {"IsElemental", true}}});
        ai = plat::GameObject::Create("TrainerAI")->AddComponent<TrainerAI>();
        ai->Init(9);
        battle->StateChange(BattleState::Play);
    }

    void Activate(plat::Ref<TrainerController> trainer) {
        active = trainer;
        manager->ActiveTrainer = trainer;
        trainer->Hp = trainer->HpMax = 100;
    }
};

TEST_F(TrainerAITest, TheLowHpSwitchPrefersMonstersThatBeatTheUnit) {
    SetActiveUnit(2);  // scissors
    Activate(AddTrainer(1));
    auto waitingRock = AddTrainer(1);
    waitingRock->IsChangeWait = true;
    auto downRock = AddTrainer(1);
    downRock->IsDead = true;
    AddTrainer(2);  // neutral: list1
    AddTrainer(3);  // beaten by scissors: no candidate
    AddTrainer(1);  // beats scissors: list
    plat::testing::TestLog log;

    active->Hp = 50;
    ai->LifeCheck();
    EXPECT_TRUE(QueuedChanges().empty()) << "HP at the line is not below it";
    active->Hp = 49;
    // Of the five other monsters one is left in list, so index 0 is the rock that neither waits
    // nor is down.
    draws->PushInt(0);
    ai->LifeCheck();
    EXPECT_EQ(QueuedChanges(), std::vector<int>{1});
    EXPECT_EQ(ai->list.size(), 1u);
    EXPECT_EQ(ai->list1.size(), 1u);
    EXPECT_TRUE(log.Contains("LifeCheck!"));

    ai->LifeCheck();
    ai->ElementCheck();
    EXPECT_EQ(QueuedChanges().size(), 1u) << "IsAction keeps both checks quiet";
}

TEST_F(TrainerAITest, TheElementSwitchRunsOnNeutralMatchupsAndMayPickANeutralMonster) {
    SetActiveUnit(2);
    Activate(AddTrainer(2));  // neutral against the unit
    AddTrainer(2);
    AddTrainer(3);
    plat::testing::TestLog log;
    draws->PushInt(0);
    ai->ElementCheck();
    EXPECT_EQ(QueuedChanges(), std::vector<int>{2});
    EXPECT_TRUE(log.Contains("ElementCheck!"));

    // The first switch left IsAction raised and its entry queued; without both resets the second
    // check would stay quiet for the wrong reason, or the old entry would show up as its result.
    ai->IsAction = false;
    battle->actionQueue.clear();
    manager->ActiveTrainer = AddTrainer(1);  // beats the unit: stays
    ai->ElementCheck();
    EXPECT_TRUE(QueuedChanges().empty());
}

}  // namespace
