#pragma once

#include <cstdint>
#include <vector>

#include "battle/EnemySide.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/MasterRef.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

class TrainerController;

// The enemy trainer's team: who fights, the stage's timed switch rule and the panel's gauge sprite. The team's
// set-up, switches and knock-outs arrive with the entries.
class TrainerManager : public SingletonManager<TrainerManager> {
  public:
    plat::Ref<plat::Transform> TrainerRootTransform;
    std::vector<plat::Ref<TrainerController>> Trainers;
    BattleTrainerUI battleTrainerUI;
    plat::Ref<TrainerController> ActiveTrainer;
    std::vector<plat::Ref<TrainerController>> TrainerSkillSelectTargets;
    MasterRef<ClientEnemyChangeAIData::Data> StageChangeAI;
    bool IsTimeStart = false;
    // Active ticks while IsTimeStart holds; survives switches.
    int32_t ChangeTimeWeakness = 0;
    std::vector<plat::Ref<TrainerController>> targets;

    TrainerManager() { TrainerSkillSelectTargets.reserve(3); }

    // IsTimeStart = the unit's element beats the active monster's.
    void CheckTrainerToUnitWeakness();
    // True when a switch was queued. A stage without a rule row never switches.
    bool StageTimeChangeAI();
    bool TimeChangeEnemy();
    // 1 normal, 2 the 1.25 special, 3 the 1.5 special; other kinds change nothing.
    plat::Task<> ChangeFillImage(int type);
};
