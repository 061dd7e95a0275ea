/*
 * Drives a running battle through state changes and queued actions and checks the states reported
 * to observers, the calls logged by the trainers' side, the battle log and the end of the loop
 * task. A typical test brings the battle to Play, clears the trainers' call log because the
 * opening has already written to it, queues actions through Enqueue or a trainer's Change, and
 * advances time until the loop has taken them. Actions are carried out one after the other in
 * queue order, and an ended battle accepts no further state change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/EnemySide.h"
#include "net/MissionSource.h"
#include "platform/tween/Tweens.h"
#include "tests/battle/BattleFixture.h"

using namespace plat;

namespace {

// A normal enemy, which the loop lets enter but never switch in.
class FakeEnemyController : public IEnemyController {
  public:
    int appears = 0;
    plat::Task<> Appear() override {
        ++appears;
        IsAppear = true;
        co_return;
    }
    // Fails the test when called, so the Change queued for this enemy has to fail before the enemy
    // is frozen.
    void StopAnimation(bool) override { ADD_FAILURE() << "A normal enemy is not frozen here"; }
    void Recover(int) override {}
    plat::Task<> PlayEffect(const ClientAbilityData::Data&, std::optional<Vector3>) override { co_return; }
    plat::Task<> Damage() override { co_return; }
    plat::Task<> Miss() override { co_return; }
};

class BattleDirector : public BattleFixture {
  protected:
    int Count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

TEST_F(BattleDirector, ReportsInitializeThenReadyAndStartsTheOpeningExactlyOnce) {
    Playing();
    EXPECT_EQ(Reported(BattleState::Initialize), 1);
    EXPECT_EQ(Reported(BattleState::Ready), 1);
    EXPECT_EQ(Count(trainers->calls, "TrainerCharaAppearSpeech"), 1);
    AdvanceGameMs(3000);
    EXPECT_EQ(Count(trainers->calls, "TrainerCharaAppearSpeech"), 1) << "no second opening";
}

// Observers get the state sampled once a frame, while _BeforeState is written by StateChange
// itself. Going to UnitChange and back within one frame therefore reports neither change but
// leaves UnitChange as the previous state.
TEST_F(BattleDirector, DoesNotReportAStateReplacedWithinOneFrame) {
    Playing();
    const int playReports = Reported(BattleState::Play);
    battle->StateChange(BattleState::UnitChange);
    battle->StateChange(BattleState::Play);
    Frame(3);
    EXPECT_EQ(Reported(BattleState::UnitChange), 0);
    EXPECT_EQ(Reported(BattleState::Play), playReports) << "Play never stopped being the sampled value";
    EXPECT_EQ(battle->_BeforeState, BattleState::UnitChange);
}

TEST_F(BattleDirector, KeepsAnEndedBattleEndedAndLogsEveryLateChange) {
    for (BattleState end : {BattleState::StageClear, BattleState::GameOver, BattleState::Retire}) {
        const std::string name = BattleStateName(end);
        LoadBattle();
        // Makes Play the state before the end, which is the one StateBack aims at below and names
        // in its warning.
        battle->StateChange(BattleState::Play);
        battle->StateChange(end);
        Frame();
        const int ignored = static_cast<int>(Log().Lines(log::Level::Warning).size());

        battle->StateChange(BattleState::Play);
        battle->StateBack();
        // In the GameOver pass this asks for the state the battle is already in, and it still adds
        // the third warning.
        battle->StateChange(BattleState::GameOver);
        Frame(2);
        EXPECT_EQ(battle->CurrentState(), end) << name;
        EXPECT_EQ(battle->_BeforeState, BattleState::Play) << name;
        EXPECT_EQ(static_cast<int>(Log().Lines(log::Level::Warning).size()) - ignored, 3) << name;
        EXPECT_TRUE(Log().Contains("StateChange(Play) ignored: the battle has ended in " + name)) << name;
        EXPECT_TRUE(Log().Contains("StateBack(Play) ignored: the battle has ended in " + name)) << name;
    }
}

TEST_F(BattleDirector, CarriesOutTwoChangesQueuedTogetherOneAfterTheOther) {
    Playing();
    auto lumo = trainers->Trainer(0), brisk = trainers->Trainer(1);
    trainers->calls.clear();
    // Brisk is queued before Lumo, against their index order, so the expected calls can only come
    // from the queue's order.
    brisk->Change();
    lumo->Change();
    ASSERT_TRUE(RunUntil([&] { return Count(trainers->calls, "ActiveChange Lumo end") == 1; }));
    const std::vector<std::string> expected = {"ActiveChange Brisk start",   "CheckTrainerToUnitWeakness",
                                               "ActiveChange Brisk end",     "ActiveChange Lumo start",
                                               "CheckTrainerToUnitWeakness", "ActiveChange Lumo end"};
    EXPECT_EQ(trainers->calls, expected);
    EXPECT_EQ(trainers->ActiveTrainer, lumo);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
    // Lumo was active at the start, so it is called back when Brisk comes in, and Brisk when Lumo
    // returns.
    EXPECT_NE(BattleLog().find("戻れ！ Lumo！"), std::string::npos);
    EXPECT_NE(BattleLog().find("戻れ！ Brisk！"), std::string::npos);
}

TEST_F(BattleDirector, SwitchesAPartyUnitWithTheEnemyFrozenMeanwhile) {
    Playing();
    auto outgoing = units->ActiveUnit;
    auto incoming = units->Units[0] == outgoing ? units->Units[1] : units->Units[0];
    trainers->calls.clear();
    battle->Enqueue(incoming, ActionState::Change);
    ASSERT_TRUE(RunUntil([&] { return units->ActiveUnit == incoming; }));
    // Gives the steps after the new ActiveUnit is set, such as the unfreeze, a frame to finish.
    Frame();
    EXPECT_EQ(trainers->calls,
              (std::vector<std::string>{"Freeze Lumo", "CheckTrainerToUnitWeakness", "Unfreeze Lumo"}));
    EXPECT_NE(
        BattleLog().find("戻れ！ " + outgoing->UnitData->Name + "！\nいけっ！ " + incoming->UnitData->Name + "！\n"),
        std::string::npos)
        << BattleLog();
    EXPECT_EQ(MissionManager::Instance()->mission->UnitChangeCount, 1);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);
}

TEST_F(BattleDirector, DropsActionsItDoesNotCarryOutAndSkipsDestroyedCombatants) {
    Playing();
    trainers->calls.clear();
    auto brisk = trainers->Trainer(1);
    battle->Enqueue(brisk, ActionState::Attack);
    battle->Enqueue(brisk, ActionState::Skill);
    battle->Enqueue(brisk, ActionState::Dead);
    battle->Enqueue(brisk, ActionState::None);
    AdvanceGameMs(100);
    // The four actions are taken off the queue and dropped rather than left to block it.
    EXPECT_TRUE(battle->actionQueue.empty());
    EXPECT_TRUE(trainers->calls.empty());

    brisk->Change();
    // Destroyed after queuing, so the loop meets an entry whose combatant is gone and has to go on
    // to Lumo's.
    Destroy(brisk->GetGameObject());
    trainers->Trainer(0)->Change();
    AdvanceGameMs(500);
    EXPECT_EQ(trainers->calls, (std::vector<std::string>{"ActiveChange Lumo start", "CheckTrainerToUnitWeakness",
                                                         "ActiveChange Lumo end"}))
        << "Brisk is skipped; Lumo is active already, but its Change still goes to the side's manager";
}

TEST_F(BattleDirector, LeavesQueuedActionsAfterStageClearAndEndsItsLoop) {
    Playing();
    trainers->calls.clear();
    battle->StateChange(BattleState::StageClear);
    trainers->Trainer(1)->Change();
    AdvanceGameMs(1000);
    // The loop stops at the end state without draining the queue, so the Change stays queued and
    // the task completes without a fault.
    EXPECT_EQ(battle->actionQueue.size(), 1u);
    EXPECT_TRUE(trainers->calls.empty());
    EXPECT_TRUE(battle->LoopTask().IsCompleted());
    EXPECT_FALSE(battle->LoopTask().IsFaulted());
}

TEST_F(BattleDirector, RunsNoPassInTenMinutesAtTimeScaleZero) {
    Playing();
    trainers->calls.clear();
    Time::SetTimeScale(0.0f);
    trainers->Trainer(1)->Change();
    // A step a hundred times the one set below covers the ten minutes in far fewer frames.
    // AdvanceMs is used because game time stands still at scale zero.
    SetFrameStep(1'000'000);
    AdvanceMs(600'000);
    EXPECT_EQ(battle->actionQueue.size(), 1u);
    EXPECT_TRUE(trainers->calls.empty());
    SetFrameStep(10'000);
    Time::SetTimeScale(1.0f);
    // The Change was held, not lost, and goes through once time runs again.
    ASSERT_TRUE(RunUntil([&] { return Count(trainers->calls, "ActiveChange Brisk end") == 1; }));
}

TEST_F(BattleDirector, EndsItsLoopFailedOnANormalEnemysChange) {
    Playing();
    auto enemy = GameObject::Create("Enemy")->AddComponent<FakeEnemyController>();
    battle->Enqueue(enemy, ActionState::Appear);
    battle->Enqueue(enemy, ActionState::Change);
    trainers->calls.clear();
    trainers->Trainer(1)->Change();
    ASSERT_TRUE(RunUntil([&] { return battle->LoopTask().IsCompleted(); }, 1000));
    EXPECT_TRUE(battle->LoopTask().IsFaulted());
    EXPECT_EQ(enemy->appears, 1);
    AdvanceGameMs(500);
    EXPECT_TRUE(trainers->calls.empty()) << "nothing queued later is carried out";
    // Of the three queued actions, Appear and the enemy's Change were taken; Brisk's Change is the
    // one left.
    EXPECT_EQ(battle->actionQueue.size(), 1u);
}

TEST_F(BattleDirector, SwitchesInTheNextMonsterAfterADeathAndClearsTheStageAfterTheLast) {
    Playing();
    auto lumo = trainers->Trainer(0), brisk = trainers->Trainer(1);
    lumo->nextHit = 100;
    // Kept without awaiting, so nextHit can be lowered to 1 while the death is still in progress;
    // a hit read after the first wait would show up as 1.
    auto hit = lumo->Damage();
    lumo->nextHit = 1;
    ASSERT_TRUE(RunUntil([&] { return Count(trainers->calls, "ActiveChange Brisk end") == 1; }));
    EXPECT_EQ(lumo->hitsTaken, std::vector<int>{100}) << "the hit is taken before the first wait";
    EXPECT_TRUE(lumo->IsDead);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 1);
    EXPECT_EQ(trainers->ActiveTrainer, brisk);
    EXPECT_EQ(battle->CurrentState(), BattleState::Play);

    brisk->nextHit = 100;
    // No trainer is left to switch in, so the count falls from 1 to 0 and the stage is cleared by
    // the time Damage finishes.
    Await(brisk->Damage());
    EXPECT_EQ(battle->CurrentState(), BattleState::StageClear);
    EXPECT_EQ(battle->CurrentEnemyCount.Value(), 0);
    ASSERT_TRUE(RunUntil([&] { return battle->LoopTask().IsCompleted(); }, 10));
    Frame();
    EXPECT_EQ(Reported(BattleState::StageClear), 1);
    EXPECT_TRUE(Log().Contains("BattleClear"));
}

TEST_F(BattleDirector, KillsEveryTweenWhenTheSceneGoes) {
    Playing();
    float value = 0.0f;
    // Would run for 10 seconds, so after 100 ms only the scene change can have ended it.
    auto tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 100.0f, 10.0f);
    AdvanceGameMs(100);
    Await(SceneManager::LoadScene("Title").AsTask());
    Frame(3);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(MissionSource::Current(), nullptr) << "the battle's statistics go with its scene";
}

}  // namespace
