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
// Registers itself as the battle's trainer side while it lives.
class TrainerManager : public SingletonManager<TrainerManager>, public ITrainerManager {
  public:
    plat::Ref<plat::Transform> TrainerRootTransform;
    std::vector<plat::Ref<ITrainerController>> TrainerSkillSelectTargets;
    MasterRef<ClientEnemyChangeAIData::Data> StageChangeAI;
    // Active ticks while IsTimeStart holds; survives switches.
    int32_t ChangeTimeWeakness = 0;
    std::vector<plat::Ref<ITrainerController>> targets;

    TrainerManager() { TrainerSkillSelectTargets.reserve(3); }

    plat::Task<> Initialize() override;
    plat::Task<> TrainerCharaAppearSpeech() override;
    // IsTimeStart = the unit's element beats the active monster's.
    void CheckTrainerToUnitWeakness() override;
    plat::Task<> ActiveChange(plat::Ref<ITrainerController> trainer) override;
    plat::Task<> DeadCheck() override;
    // True when a switch was queued. A stage without a rule row never switches.
    bool StageTimeChangeAI();
    bool TimeChangeEnemy();
    // 1 normal, 2 the 1.25 special, 3 the 1.5 special; other kinds change nothing.
    plat::Task<> ChangeFillImage(int type);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
