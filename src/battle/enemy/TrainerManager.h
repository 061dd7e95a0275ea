#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/EnemySide.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/MasterRef.h"
#include "foundation/SingletonManager.h"
#include "platform/async/Task.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

class TrainerController;

// The enemy trainer's team: builds the one to three monsters of the sortie, picks who fights first, carries
// out the switches the battle loop hands it, decides after a knock-out who comes next or that the stage is
// cleared, and runs the stage's timed switch rule. Registers itself as the battle's trainer side while it
// lives.
class TrainerManager : public SingletonManager<TrainerManager>, public ITrainerManager {
  public:
    plat::Ref<plat::Transform> TrainerRootTransform;
    std::vector<plat::Ref<ITrainerController>> TrainerSkillSelectTargets;
    MasterRef<ClientEnemyChangeAIData::Data> StageChangeAI;
    // Active ticks while IsTimeStart holds; survives switches.
    int32_t ChangeTimeWeakness = 0;
    std::vector<plat::Ref<ITrainerController>> targets;
    std::shared_ptr<plat::Template> trainerPrefab;
    // The panel's root, instantiated once from "TrainerParameter".
    plat::Ref<plat::GameObject> battleTrainerUIObject;

    TrainerManager() { TrainerSkillSelectTargets.reserve(3); }

    // 1 for BattleNo 1, 2 for 2, otherwise 3.
    static int TeamSize(int battleNo);

    // Fails with a logged error when the sortie holds fewer enemies than the team has monsters.
    plat::Task<> Initialize() override;
    plat::Task<> TrainerCreate(int no);
    plat::Task<> BattleTrainerCreate(plat::Ref<TrainerController> trainer);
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
    // Icon-bar layouts nothing calls yet.
    void SortIcon();
    void IconPositionChange(int hideTargetNo);
    // The matchup flourish of the two panels' attack sprites; nothing calls it yet.
    void TargetRateAttack();

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    // A knock-out is being settled: a second check for it returns at once.
    bool isDeadChecking_ = false;
    plat::Task<> TargetRateAttackSteps();
};
