#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "data/master/ClientEnemyAttackAIData.h"
#include "data/master/ClientEnemyChangeAIData.h"
#include "data/master/ClientEnemyData.h"
#include "data/master/MasterRef.h"
#include "platform/core/Ref.h"

class ITrainerController;
class TrainerController;

// One monster's special-attack lottery and its own timed switch rule.
class TrainerEnemyAI {
  public:
    MasterRef<ClientEnemyData::Data> enemyData;
    MasterRef<ClientEnemyAttackAIData::Data> attackAI;
    MasterRef<ClientEnemyChangeAIData::Data> changeAI;
    std::vector<plat::Ref<ITrainerController>> targets;
    TrainerController* trainerController = nullptr;
    // Attacks since the last special one; kept while the monster is switched out.
    int32_t attackCount = 0;

    void Init(TrainerController& trainer, MasterRef<ClientEnemyData::Data> enemy);
    // Counts one attack and draws the next one's kind: (false, 1) normal, (true, 1.25) or (true, 1.5).
    std::pair<bool, float> AttackSkillCheck();
    bool AttackLottery();
    // Sets the monster's AttackCategory.
    float AttackRateLottery();
    // True reserves a switch for after the monster's next attack.
    bool TimeChangeEnemyAI(int time);
    // The same rule, queuing the switch at once.
    bool _TimeChangeEnemyAI(int time);
    bool TimeChangeEnemy();

  private:
    static constexpr int32_t kLastLot = 10;
};

// The standing monsters other than the active one whose element beats the active unit's; one of them, drawn
// uniformly, is queued as a Change. False when there is none. Shared by the monster and the stage rule.
bool QueueTimedSwitch(std::vector<plat::Ref<ITrainerController>>& targets);
